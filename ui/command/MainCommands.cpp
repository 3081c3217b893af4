/*
 * Carries out the main window's commands besides extraction: opening the batch and contents
 * windows, opening the output folder, taking arguments handed to the window, and drops on the path
 * fields. They work through MainWindow, with the pack check, folder and field helpers. Drops and
 * handed arguments are ignored while the window takes no input.
 */
#include "ui/command/MainCommands.h"

#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/command/FolderToOpen.h"
#include "ui/text/WindowTexts.h"

#include <optional>

namespace echorift {

void openBatch(MainWindow& window, const std::vector<std::u16string>& packs) {
    window.showBatch(packs, window.outputFolder());
    // The batch may have made the folder.
    window.updateOpenOutputItem();
}

void openContents(MainWindow& window) {
    if (!checkPackPath(window))
        return;
    window.showContents(window.packPath());
}

void extractChosenEntries(CommandWindow& over, const EntrySelection& entries) {
    // Entries chosen from a list are always extracted with a skip count of 0.
    runExtractCommand(over, 0, entries);
}

void openOutputFolder(MainWindow& window, FileSystem& fileSystem) {
    const std::optional<std::u16string> folder =
        folderToOpen(window.outputFolder(), window.defaultOutputFolder(), fileSystem);
    // The item is refreshed whether or not the folder exists. When it is missing, nothing opens
    // and no message is shown.
    window.updateOpenOutputItem();
    if (folder && !window.openFolder(*folder))
        window.showMessage(MessageKind::Error,
                           std::u16string(texts::NoFolderOpenerMessage) + u"\n" + *folder);
}

bool handsOverArguments(std::u16string_view arguments) {
    return !trimSpaces(arguments).empty();
}

void takeHandedArguments(MainWindow& window, std::u16string_view arguments) {
    // While the window takes no input, the arguments are dropped, but the window still comes to
    // the front.
    if (window.takesInput())
        window.putDroppedPath(PathField::Pack, arguments);
    window.raise();
}

void dropOnPathField(MainWindow& window, PathField field,
                     const std::vector<std::u16string>& paths) {
    if (!window.takesInput())
        return;
    // Several packs on the pack box are a batch.
    if (field == PathField::Pack && paths.size() > 1) {
        // Empty paths are left out, so two paths of which one is empty still open a batch with one
        // pack.
        std::vector<std::u16string> packs;
        for (const std::u16string& path : paths)
            if (!path.empty())
                packs.push_back(path);
        openBatch(window, packs);
        return;
    }
    // A single path, or several dropped on the output field, puts only the first path, trimmed,
    // into the field.
    const std::u16string path = droppedFilePath(paths);
    if (!path.empty())
        window.putDroppedPath(field, path);
}

} // namespace echorift
