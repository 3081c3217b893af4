#include "extract/ExtractPack.h"

#include "platform/Utf8Path.h"

#include <mutex>

namespace echorift {
namespace {

/// Folders are made and taken away one run at a time, so that no run takes away a folder that
/// another has just found in place.
std::mutex& folderMutex() {
    static std::mutex mutex;
    return mutex;
}

bool finished(RunOutcome outcome) {
    return outcome == RunOutcome::Finished || outcome == RunOutcome::Terminated;
}

} // namespace

PackExtraction extractPack(const ExtractionRequest& request, RunWindow& window,
                           FileSystem& fileSystem, FolderCleanup cleanup) {
    PackExtraction result;
    result.tally = tallyChoices(request, fileSystem);
    if (!result.tally.anyEntryChosen)
        return result;

    MadeFolders folders;
    {
        const std::lock_guard lock(folderMutex());
        folders = fileSystem.makeFolders(pathFromUtf8(request.OutDir));
        if (folders.error)
            fileSystem.removeEmptyFolders(folders.made);
    }
    if (folders.error) {
        result.failedFolder = utf8FromPath(folders.failedFolder);
        result.folderError = folders.error;
        return result;
    }

    result.outcome = ExtractEntries(request, window, fileSystem);
    const bool keepFolders =
        finished(*result.outcome) &&
        (cleanup == FolderCleanup::UnlessFinished || result.tally.choosingNothing.empty());
    if (!keepFolders) {
        const std::lock_guard lock(folderMutex());
        fileSystem.removeEmptyFolders(folders.made);
    }
    return result;
}

} // namespace echorift
