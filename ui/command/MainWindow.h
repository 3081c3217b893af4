#pragma once

#include "ui/command/CommandWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// The main window's path fields that take dropped files.
enum class PathField {
    Pack,         ///< the pack path (`Text1`)
    OutputFolder, ///< the output folder (`Text2`)
};

/// What the main window's menu and drop commands need from it, beyond the extract command's
/// fields and message boxes: the windows it opens over itself.
class MainWindow : public CommandWindow {
public:
    /// False while the window takes no input: a run lasts, or a window over it has the input.
    virtual bool takesInput() const = 0;
    /// Puts `path` into `field` with the caret after it, and gives that field the focus.
    virtual void putDroppedPath(PathField field, std::u16string_view path) = 0;
    /// Shows the batch window over this one, listing `packs`, with `outputFolder` in its
    /// folder's field; returns once it has closed.
    virtual void showBatch(const std::vector<std::u16string>& packs,
                           std::u16string_view outputFolder) = 0;
    /// Shows the contents window of the pack at `packPath` over this one, unless the pack could
    /// not be read at all; returns once it has closed. Its extract button runs
    /// extractChosenEntries over it.
    virtual void showContents(const std::u16string& packPath) = 0;
    /// Enables "出力先フォルダを開く" while its folder exists, greys it out otherwise: a
    /// window opened over this one may have made the folder.
    virtual void updateOpenOutputItem() = 0;
    /// Asks the system to show `folder` in its file manager; false when it has no program for
    /// that.
    virtual bool openFolder(const std::u16string& folder) = 0;
};

} // namespace echorift
