#pragma once

#include "extract/ExtractionRequest.h"
#include "extract/RunDisplay.h"
#include "extract/RunWindow.h"
#include "pack/PackFailure.h"
#include "platform/FileSystem.h"
#include "ui/editor/SaveRun.h"
#include "ui/run/RunTally.h"
#include "ui/win32/WindowFonts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include <windows.h>

namespace echorift {

/// The progress window: shown while one extraction runs, with the entry in hand, the percentage
/// reached, a bar of how far the whole run has come and an abort button. It has no close command of
/// its own.
class Form2 final : public DisplayedRunWindow {
public:
    /// Identifiers of the controls.
    enum Control : int { Command1 = 201, Label1, Label2, RunProgress };
    static constexpr const wchar_t* ClassName = L"EchoriftForm2";

    /// Shows a new progress window owned by `owner`, the window that started the run, runs the
    /// extraction of `request` to its end, however it ends, and destroys the window again before
    /// returning what the run did. The run and the window go by `clock`.
    static RunSummary Main(const ExtractionRequest& request, HWND owner = nullptr,
                           FileSystem& fileSystem = localFileSystem(),
                           ClockReader clock = RunClock::now);
    /// The same for the save of an edited pack: shows the window captioned for saving, owned by
    /// `owner`, while `save` runs, and returns what it returned.
    static std::optional<PackFailure> Save(SaveRun& save, HWND owner = nullptr,
                                           ClockReader clock = RunClock::now);

    void pumpEvents() override;
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override;
    RunClock::time_point now() override { return m_clock(); }

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

private:
    Form2(HWND owner, ClockReader clock);
    ~Form2() override;
    void applyDpi(UINT dpi);
    /// Shows the window in front, its abort button focused.
    void showForRun();
    /// Puts the run's latest texts and the bar's position into the window.
    void showRunState();
    void showEntryLine();
    void showRunStep(int step);
    void Form_Load();
    void Command1_Click();

    HWND m_window = nullptr;
    HWND m_Command1 = nullptr;
    HWND m_Label1 = nullptr;
    HWND m_Label2 = nullptr;
    HWND m_runBar = nullptr;
    ClockReader m_clock;
    /// The bar's steps, one for each pixel of its width, and the step it shows.
    int m_runSteps = 1;
    int m_runStep = 0;
    FontHandle m_entryFont;
    FontHandle m_font;
};

} // namespace echorift
