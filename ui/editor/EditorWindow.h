#pragma once

#include "pack/PackFailure.h"
#include "ui/seam/DialogRequests.h"

#include <optional>
#include <string>
#include <string_view>

namespace echorift {

class SaveRun;

/// What the contents window's edit commands need from the window, in either front end.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    /// Shows a message box over the window; `detail`, such as a file, below the text.
    virtual MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                                      std::u16string_view detail = {}) = 0;
    /// The file chosen in the open-file dialog, or empty when none was.
    virtual std::u16string chooseOpenFile(const OpenFileRequest& request) = 0;
    /// The file chosen in the save-file dialog, or empty when none was.
    virtual std::u16string chooseSaveFile(const SaveFileRequest& request) = 0;
    /// Runs `save` in the progress window, in front of this one, and returns its failure, if it
    /// failed (see SaveRun::failure).
    virtual std::optional<PackFailure> runSave(SaveRun& save) = 0;
    /// Shows the marks as they are now: the rows, and which commands can be used.
    virtual void showMarks() = 0;
    /// Shows the pack at `path`, without marks, in place of the one shown.
    virtual void openPack(const std::u16string& path) = 0;
};

} // namespace echorift
