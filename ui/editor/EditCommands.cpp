#include "ui/editor/EditCommands.h"

#include "platform/Utf8Path.h"
#include "ui/editor/SaveRun.h"
#include "ui/text/WindowTexts.h"

#include <filesystem>

namespace echorift {
namespace {

std::u16string fromUtf8(const std::string& text) {
    return pathFromUtf8(text).u16string();
}

} // namespace

void replaceEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                  std::u16string file) {
    if (file.empty())
        file = window.chooseOpenFile(replacementFileRequest(
            std::filesystem::path(edits.packPath()).parent_path().u16string()));
    if (file.empty())
        return;
    const MarkResult result = edits.mark(row, file);
    if (result.marked)
        window.showMarks();
    if (!result.message.empty())
        window.showMessage(result.marked ? MessageKind::Warning : MessageKind::Error,
                           result.message, result.file);
}

void undoReplacement(EditorWindow& window, PackEdits& edits, std::int32_t index) {
    edits.unmark(index);
    window.showMarks();
}

bool mayDiscardMarks(EditorWindow& window, const PackEdits& edits) {
    return edits.empty() || window.showMessage(MessageKind::Question,
                                               texts::DiscardMarksQuestion) == MessageAnswer::Ok;
}

void saveEdits(EditorWindow& window, PackEdits& edits) {
    if (edits.empty())
        return;
    const std::u16string destination = window.chooseSaveFile(savePackRequest(edits.packPath()));
    if (destination.empty())
        return;
    PackWriter writer(std::filesystem::path(edits.packPath()), edits.fileSystem());
    // A pack that could not be read when opened is refused below, by the writer, with its reason.
    if (edits.packAsOpened() &&
        (!writer.plan({}).empty() || writer.packState() != *edits.packAsOpened())) {
        window.showMessage(MessageKind::Error, texts::PackChangedMessage, edits.packPath());
        return;
    }
    if (const std::string failure = writer.plan(edits.replacements()); !failure.empty()) {
        window.showMessage(MessageKind::Error, texts::SaveFailedMessage, fromUtf8(failure));
        return;
    }
    const std::filesystem::path target(destination);
    SaveRun save(writer, target, writer.isThePack(target));
    const std::string failure = window.runSave(save);
    if (!failure.empty()) {
        window.showMessage(MessageKind::Error, texts::SaveFailedMessage, fromUtf8(failure));
        return;
    }
    if (!save.stopped())
        window.openPack(destination);
}

} // namespace echorift
