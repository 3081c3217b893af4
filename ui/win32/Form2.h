#pragma once

#include "extract/ExtractionRequest.h"
#include "extract/RunWindow.h"
#include "platform/FileSystem.h"
#include "ui/win32/WindowFonts.h"

#include <cstdint>
#include <string>

#include <windows.h>

namespace echorift {

/// The progress window: shown while one extraction runs, with the entry in hand, the percentage
/// reached, how far the entry's copy has come and an abort button. It has no close command of its
/// own.
class Form2 final : public RunWindow {
public:
    /// Identifiers of the controls.
    enum Control : int { Command1 = 201, Label1, Label2, EntryProgress };
    static constexpr const wchar_t* ClassName = L"EchoriftForm2";

    /// Shows a new progress window owned by `owner`, the window that started the run, runs the
    /// extraction of `request` to its end, however it ends, and destroys the window again before
    /// returning.
    static void Main(const ExtractionRequest& request, HWND owner = nullptr,
                     FileSystem& fileSystem = localFileSystem());

    /// How long the window waits between taking the run's latest texts, and within an entry
    /// between looking at its input, in milliseconds: one screen picture unless a test asks for
    /// every text and every look at once (0).
    static void setShowInterval(unsigned milliseconds);

    void setEntryLine(const std::string& text) override;
    void setPercent(const std::string& text) override;
    void pumpEvents() override;
    void pumpEventsWithinEntry() override;
    bool cancelRequested() const override;
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file) override;
    void entryProgress(std::int64_t copied, std::int64_t size) override;

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

private:
    explicit Form2(HWND owner);
    ~Form2() override;
    void applyDpi(UINT dpi);
    void stateChanged();
    /// Puts the run's latest texts and the bar's position into the window.
    void showRunState();
    void showEntryLine();
    void showEntryStep(int step);
    void Form_Load();
    void Command1_Click();

    HWND m_window = nullptr;
    HWND m_Command1 = nullptr;
    HWND m_Label1 = nullptr;
    HWND m_Label2 = nullptr;
    HWND m_entryBar = nullptr;
    /// The whole entry line, fitted anew to the label whenever the label or its font changes.
    std::wstring m_entryLine;
    /// How far the entry's copy has come, and the bar's steps: one for each pixel of its width.
    double m_entryDone = 0;
    int m_entrySteps = 1;
    int m_entryStep = 0;
    std::wstring m_percent;
    bool m_stateChanged = false;
    bool m_lineChanged = false;
    bool m_percentChanged = false;
    /// When the window last took the run's state, in milliseconds.
    unsigned long long m_lastShown = 0;
    /// When the window last looked at its input, in milliseconds.
    unsigned long long m_lastPumped = 0;
    static inline unsigned s_showInterval = 16;
    FontHandle m_entryFont;
    FontHandle m_font;
    bool m_cancelRequested = false;
    bool m_running = false;
};

} // namespace echorift
