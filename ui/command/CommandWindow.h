#pragma once

#include "extract/ExtractionRequest.h"
#include "ui/run/RunStartWindow.h"
#include "ui/run/RunTally.h"

#include <string>
#include <string_view>

namespace echorift {

/// What the extract command needs from the window it was given from: the main window's fields,
/// its message boxes and the run. Its output folder is `Text2`.
class CommandWindow : public RunStartWindow {
public:
    /// The pack path as it stands in its field (`Text1`).
    virtual std::u16string packPath() const = 0;
    /// Gives the pack path's field the focus, after its check did not pass.
    virtual void focusPackPath() = 0;
    /// Takes every input away while a run lasts (true) and gives it back after (false).
    virtual void setRunning(bool running) = 0;
    /// Runs one extraction to its end in a progress window in front of this one; returns what
    /// the run did once that window has closed.
    virtual RunSummary startRun(const ExtractionRequest& request) = 0;
    /// Puts the text into the main window's status line, which says how the last run ended.
    virtual void showStatus(std::u16string_view text) = 0;
    /// Brings the window back to the front after a run.
    virtual void raise() = 0;
};

} // namespace echorift
