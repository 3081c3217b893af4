#include "ui/command/ExtractCommand.h"

#include "extract/RunMessages.h"
#include "platform/Utf8Path.h"
#include "ui/command/FieldText.h"
#include "ui/command/OutputFolder.h"
#include "ui/command/PackCheck.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace echorift {
namespace {

/// True when the output folder is there, or was missing and the user had it made.
bool outputFolderReady(RunStartWindow& window, const std::u16string& OutDir,
                       FileSystem& fileSystem) {
    const std::filesystem::path folder(OutDir);
    if (fileSystem.inspect(folder).kind != PathKind::Missing)
        return true;
    if (window.showMessage(MessageKind::Question, texts::MakeOutputFolderQuestion) !=
        MessageAnswer::Ok) {
        window.focusOutputFolder();
        return false;
    }
    const MadeFolders made = fileSystem.makeFolders(folder);
    if (!made.error)
        return true;
    window.showMessage(MessageKind::Error,
                       fromUtf8(OutputFolderNotMadeMessage) + u"\n" +
                           failureDetail(made.failedFolder.u16string(), made.error));
    window.focusOutputFolder();
    return false;
}

bool packPasses(CommandWindow& window, std::u16string_view src, FileSystem& fileSystem) {
    const PackCheckResult result = checkPack(src, fileSystem);
    if (result.check == PackCheck::Ready)
        return true;
    std::u16string message(packCheckMessage(result.check));
    // A path to nothing or to a folder: the system tells why it opens no pack there.
    if (result.check == PackCheck::Missing || result.check == PackCheck::Folder) {
        message += u'\n';
        message += failureDetail(src, result.error);
    }
    window.showMessage(MessageKind::Error, message);
    window.focusPackPath();
    return false;
}

} // namespace

std::int32_t skipCountToRun(bool checked, std::u16string_view text) {
    return checked ? skipCountFromText(text).value_or(0) : 0;
}

std::optional<std::u16string> confirmedOutputFolder(RunStartWindow& window, FileSystem& fileSystem,
                                                    std::u16string_view confirmation) {
    std::u16string OutDir =
        normaliseOutputFolder(window.outputFolder(), window.defaultOutputFolder());
    if (window.showMessage(MessageKind::Confirm,
                           confirmation.empty() ? texts::ConfirmMessage : confirmation) !=
        MessageAnswer::Ok)
        return std::nullopt;
    if (!outputFolderReady(window, OutDir, fileSystem))
        return std::nullopt;
    return OutDir;
}

bool checkPackPath(CommandWindow& window, FileSystem& fileSystem) {
    return packPasses(window, window.packPath(), fileSystem);
}

void runExtractCommand(CommandWindow& window, std::int32_t nSkip, const EntrySelection& entries,
                       FileSystem& fileSystem) {
    window.showStatus({});
    // Not trimmed here: the field was trimmed when the focus left it.
    const std::u16string src = window.packPath();
    if (!packPasses(window, src, fileSystem))
        return;
    const std::optional<std::u16string> OutDir = confirmedOutputFolder(window, fileSystem);
    if (!OutDir)
        return;

    // The run pumps events; a window without input keeps every click, close included, out.
    window.setRunning(true);
    std::u16string status;
    try {
        status = runStatusText(
            window.startRun(ExtractionRequest{toUtf8(src), toUtf8(*OutDir), nSkip, entries}));
    } catch (...) {
        // The run's own failures are messages of its own; this is what it could not tell.
        const std::string message = currentExceptionMessage();
        window.showMessage(MessageKind::Error, fromUtf8(message));
        status = thrownStatusText(message);
    }
    window.setRunning(false);
    window.showStatus(status);
    window.raise();
}

void packPathChanged(CommandWindow& window) {
    window.showStatus({});
}

} // namespace echorift
