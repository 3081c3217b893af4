/*
 * Carries out the contents window's edit commands. Each command asks the window for a file or an
 * answer where it needs one, records the change in PackEdits, then has the window redraw its marks
 * or show a refusal. Saving checks the pack in a fixed order: first the failure noted when it was
 * opened, then a fresh plan of no changes that reads it again, then a comparison with its state at
 * opening, and last a plan of the marked changes. Only then does the save run in the progress
 * window and the result open.
 */
#include "ui/editor/EditCommands.h"

#include "ui/editor/PackFailureText.h"
#include "ui/editor/SaveRun.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <filesystem>

namespace echorift {

void replaceEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                  std::u16string file) {
    // Where no file was given, the open dialog starts in the folder holding the pack; closing it
    // without a choice leaves file empty, and the next check ends the command there.
    if (file.empty())
        file = window.chooseOpenFile(replacementFileRequest(
            std::filesystem::path(edits.packPath()).parent_path().u16string()));
    if (file.empty())
        return;
    const MarkResult result = edits.mark(row, file);
    // A refused file is never marked, so only one of the first two branches runs; the warning of
    // another format comes after showMarks, so the list already shows the new row behind it.
    if (result.marked)
        window.showMarks();
    if (result.refusal)
        showPackFailure(window, *result.refusal);
    if (!result.warning.empty())
        window.showMessage(MessageKind::Warning, result.warning, result.file);
}

bool addEntry(EditorWindow& window, PackEdits& edits, std::int32_t entryCount,
              std::u16string file) {
    if (file.empty())
        file = window.chooseOpenFile(
            addedFileRequest(std::filesystem::path(edits.packPath()).parent_path().u16string()));
    if (file.empty())
        return false;
    // entryCount counts only the pack's own entries; add places the new entry after them and after
    // any earlier additions.
    const MarkResult result = edits.add(entryCount, file);
    if (result.marked)
        window.showMarks();
    if (result.refusal)
        showPackFailure(window, *result.refusal);
    return result.marked;
}

void removeEntries(EditorWindow& window, PackEdits& edits,
                   const std::vector<std::int32_t>& indices) {
    // Each index is marked on its own, and an added entry is dropped rather than marked; the list
    // is redrawn once, after all of them.
    for (const std::int32_t index : indices)
        edits.markRemoved(index);
    window.showMarks();
}

bool renameEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                 std::u16string_view name) {
    // A refused name leaves every mark as it was, so nothing is redrawn and false tells the caller
    // the name was not taken.
    if (const std::optional<PackFailure> refusal = edits.rename(row, name)) {
        showPackFailure(window, *refusal);
        return false;
    }
    window.showMarks();
    return true;
}

void undoReplacements(EditorWindow& window, PackEdits& edits,
                      const std::vector<std::int32_t>& indices) {
    for (const std::int32_t index : indices)
        edits.unmark(index);
    window.showMarks();
}

bool mayDiscardMarks(EditorWindow& window, const PackEdits& edits) {
    // With no marks there is nothing to lose, so no question is asked; otherwise only an Ok answer
    // lets the window close.
    return edits.empty() || window.showMessage(MessageKind::Question,
                                               texts::DiscardMarksQuestion) == MessageAnswer::Ok;
}

void saveEdits(EditorWindow& window, PackEdits& edits) {
    if (edits.empty())
        return;
    const std::u16string destination = window.chooseSaveFile(savePackRequest(edits.packPath()));
    if (destination.empty())
        return;
    // A pack that could not be read when it was opened is refused with its reason, and so is
    // one that cannot be read now; one that reads otherwise than then has changed.
    if (edits.openFailure()) {
        showPackFailure(window, *edits.openFailure());
        return;
    }
    PackWriter writer(std::filesystem::path(edits.packPath()), edits.fileSystem());
    // Planning an empty change set reads the pack as it is now, so an unreadable pack is refused
    // here, before its state is compared.
    if (const std::optional<PackFailure> failure = writer.plan(PackChanges{})) {
        showPackFailure(window, *failure);
        return;
    }
    // packAsOpened is set whenever openFailure is not, and that case returned above, so this
    // compares two read states: the pack's length and directory now against those at opening.
    if (writer.packState() != edits.packAsOpened()) {
        window.showMessage(MessageKind::Error, texts::PackChangedMessage,
                           failureDetail(edits.packPath(), {}));
        return;
    }
    // The same writer is planned again, now with every mark, before SaveRun is given it.
    if (const std::optional<PackFailure> failure = writer.plan(edits.changes())) {
        showPackFailure(window, *failure);
        return;
    }
    const std::filesystem::path target(destination);
    SaveRun save(writer, target, writer.isThePack(target));
    if (const std::optional<PackFailure> failure = window.runSave(save)) {
        showPackFailure(window, *failure);
        return;
    }
    // A save the user stopped leaves the current pack and its marks shown; otherwise the saved
    // file is opened in its place, without marks.
    if (!save.stopped())
        window.openPack(destination);
}

} // namespace echorift
