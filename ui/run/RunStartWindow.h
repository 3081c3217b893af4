#pragma once

#include "ui/seam/DialogRequests.h"

#include <string>
#include <string_view>

namespace echorift {

/// What starting a run needs from the window it is started from: its output folder's field and
/// its message boxes.
class RunStartWindow {
public:
    virtual ~RunStartWindow() = default;
    /// The output folder as it stands in its field.
    virtual std::u16string outputFolder() const = 0;
    /// The folder a run gets while the output folder's field is empty.
    virtual std::u16string defaultOutputFolder() const = 0;
    /// Shows a message box over the window and returns the button pressed.
    virtual MessageAnswer showMessage(MessageKind kind, std::u16string_view text) = 0;
    /// Gives the output folder's field the focus, after its folder was not made.
    virtual void focusOutputFolder() = 0;
};

} // namespace echorift
