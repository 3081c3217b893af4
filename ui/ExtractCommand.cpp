#include "ui/ExtractCommand.h"

#include "extract/RunMessages.h"
#include "platform/Utf8Path.h"
#include "ui/FieldText.h"
#include "ui/OutputFolder.h"
#include "ui/PackCheck.h"
#include "ui/WindowTexts.h"

#include <filesystem>
#include <string>

namespace echorift {
namespace {

std::string toUtf8(const std::u16string& text) {
    return utf8FromPath(std::filesystem::path(text));
}

std::u16string fromUtf8(const std::string& text) {
    return pathFromUtf8(text).u16string();
}

bool packPasses(CommandWindow& window, std::u16string_view src) {
    const PackCheck check = checkPack(src);
    if (check == PackCheck::Ready)
        return true;
    window.showMessage(MessageKind::Error, packCheckMessage(check));
    window.focusPackPath();
    return false;
}

} // namespace

std::int32_t skipCountToRun(bool checked, std::u16string_view text) {
    return checked ? skipCountFromText(text).value_or(0) : 0;
}

bool checkPackPath(CommandWindow& window) {
    return packPasses(window, window.packPath());
}

void runExtractCommand(CommandWindow& window, std::int32_t nSkip, const EntrySelection& entries) {
    // Not trimmed here: the field was trimmed when the focus left it.
    const std::u16string src = window.packPath();
    if (!packPasses(window, src))
        return;
    const std::u16string OutDir =
        normaliseOutputFolder(window.outputFolder(), window.defaultOutputFolder());
    if (window.showMessage(MessageKind::Confirm, texts::ConfirmMessage) != MessageAnswer::Ok)
        return;

    // The run pumps events; a window without input keeps every click, close included, out.
    window.setRunning(true);
    try {
        window.startRun(ExtractionRequest{toUtf8(src), toUtf8(OutDir), nSkip, entries});
    } catch (...) {
        // The run's own failures are messages of its own; this is what it could not tell.
        window.showMessage(MessageKind::Error, fromUtf8(currentExceptionMessage()));
    }
    window.setRunning(false);
    window.raise();
}

} // namespace echorift
