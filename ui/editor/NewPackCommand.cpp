/*
 * Builds a new pack from a folder. The folder is listed, and its files are previewed in order with
 * any refusals. Only a preview with no refusals that the user accepts goes on to the save dialog,
 * a plan with no pack to read, and the write through the progress window. Every failure is shown
 * through the view with its file and the system's reason.
 */
#include "ui/editor/NewPackCommand.h"

#include "pack/PackWriter.h"
#include "ui/editor/PackFailureText.h"
#include "ui/editor/SaveRun.h"
#include "ui/text/FailureDetail.h"

#include <filesystem>

namespace echorift {
namespace {

void showFailure(NewPackView& view, const PackFailure& failure) {
    view.showNewPackFailure(packFailureText(failure),
                            failureDetail(failure.file.u16string(), failure.error));
}

} // namespace

std::vector<NewPackPreviewRow> newPackPreview(const NewPackFolder& listed) {
    std::vector<NewPackPreviewRow> rows;
    std::int32_t index = 0;
    // Indices count from 1 in listing order, refused files included, so each row's index is the
    // entry it would become.
    for (const NewPackFile& file : listed.files)
        rows.push_back({++index, file.file.filename().u16string(),
                        file.refusal ? packFailureText(*file.refusal) : std::u16string()});
    return rows;
}

void makeNewPack(NewPackView& view, FileSystem& fileSystem) {
    const std::u16string folder = view.chooseNewPackFolder();
    if (folder.empty())
        return;
    const NewPackFolder listed = listNewPackFolder(fileSystem, std::filesystem::path(folder));
    if (listed.failure) {
        showFailure(view, *listed.failure);
        return;
    }
    const bool refused = listed.refused();
    // A listing with refusals still shows its preview, so the user sees why, but it never goes on,
    // whatever the answer.
    if (!view.showNewPackPreview(folder, newPackPreview(listed), refused) || refused)
        return;
    // The proposed file is the folder's path with .fpk appended: a folder C:\snd proposes
    // C:\snd.fpk.
    std::filesystem::path proposed(folder);
    proposed += u".fpk";
    const std::u16string destination =
        view.chooseNewPackFile(savePackRequest(proposed.u16string()));
    if (destination.empty())
        return;
    // The writer gets no pack path, so the entries come only from the listed changes.
    PackWriter writer({}, fileSystem);
    if (const std::optional<PackFailure> failure = writer.plan(listed.changes(1, false))) {
        showFailure(view, *failure);
        return;
    }
    // false: there is no pack being read that the destination could be.
    SaveRun save(writer, std::filesystem::path(destination), false);
    if (const std::optional<PackFailure> failure = view.runNewPackSave(save)) {
        showFailure(view, *failure);
        return;
    }
    if (!save.stopped())
        view.openNewPack(destination);
}

} // namespace echorift
