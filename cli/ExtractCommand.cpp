#include "cli/ExtractCommand.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "extract/ChoiceTally.h"
#include "extract/ExtractEntries.h"
#include "extract/RunMessages.h"
#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"

namespace echorift {

std::string outputFolderFromArgument(std::string text) {
#ifdef _WIN32
    const bool separatorAtEnd = !text.empty() && (text.back() == '/' || text.back() == '\\');
#else
    // Here a backslash is an ordinary character of a name.
    const bool separatorAtEnd = !text.empty() && text.back() == '/';
#endif
    if (separatorAtEnd)
        text.pop_back();
    return text;
}

namespace {

int statusOf(RunOutcome outcome, const ConsoleProgress& progress) {
    switch (outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        return ExitSuccess;
    case RunOutcome::Aborted:
        return ExitInterrupted;
    case RunOutcome::Stopped:
        return ExitSignalBase + progress.stopSignal();
    case RunOutcome::Failed:
        break;
    }
    return ExitFailure;
}

} // namespace

int runExtract(const ExtractionRequest& request, ConsoleProgress& progress, std::ostream& err) {
    // A choice that matches nothing is most likely a typo: say so, as tar -x does for members
    // not found, and fail.
    FileSystem& fileSystem = localFileSystem();
    const ChoiceTally tally = tallyChoices(request, fileSystem);
    const auto tellChoicesChoosingNothing = [&tally, &err] {
        for (const std::string& choice : tally.choosingNothing)
            err << "echorift-cli: --entry " << choice << ": " << NoEntryChosenMessage << '\n';
    };
    if (!tally.anyEntryChosen) {
        tellChoicesChoosingNothing();
        err << "echorift-cli: " << NothingWrittenMessage << '\n';
        return ExitFailure;
    }

    // A missing output folder is made, as unzip -d does; one made for a run that then wrote
    // nothing is taken away again.
    const MadeFolders folders = fileSystem.makeFolders(pathFromUtf8(request.OutDir));
    if (folders.error) {
        fileSystem.removeEmptyFolders(folders.made);
        err << failureLine(utf8FromPath(folders.failedFolder), OutputFolderNotMadeMessage,
                           folders.error);
        return ExitFailure;
    }
    const RunOutcome outcome = ExtractEntries(request, progress, fileSystem);
    if (outcome != RunOutcome::Stopped)
        progress.finish();
    int status = statusOf(outcome, progress);
    if (status == ExitSuccess && !tally.choosingNothing.empty()) {
        tellChoicesChoosingNothing();
        status = ExitFailure;
    }
    if (status != ExitSuccess)
        fileSystem.removeEmptyFolders(folders.made);
    return status;
}

} // namespace echorift
