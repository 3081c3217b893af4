#include "ui/command/MainCommands.h"

#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"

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
    runExtractCommand(over, 0, entries);
}

void dropOnPathField(MainWindow& window, PathField field,
                     const std::vector<std::u16string>& paths) {
    if (!window.takesInput())
        return;
    // Several packs on the pack box are a batch.
    if (field == PathField::Pack && paths.size() > 1) {
        std::vector<std::u16string> packs;
        for (const std::u16string& path : paths)
            if (!path.empty())
                packs.push_back(path);
        openBatch(window, packs);
        return;
    }
    const std::u16string path = droppedFilePath(paths);
    if (!path.empty())
        window.putDroppedPath(field, path);
}

} // namespace echorift
