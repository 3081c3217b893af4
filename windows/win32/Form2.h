#pragma once

#include "ExtractionRequest.h"
#include "FileSystem.h"
#include "RunWindow.h"
#include "WindowFonts.h"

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

    /// Shows a new progress window, runs the extraction of `request` to its end, however it ends,
    /// and destroys the window again before returning.
    static void Main(const ExtractionRequest& request, FileSystem& fileSystem = localFileSystem());

    void setEntryLine(const std::string& text) override;
    void setPercent(const std::string& text) override;
    void pumpEvents() override;
    bool cancelRequested() const override;
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file) override;
    void entryProgress(std::int64_t copied, std::int64_t size) override;

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

private:
    Form2();
    ~Form2() override;
    void applyDpi(UINT dpi);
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
    FontHandle m_entryFont;
    FontHandle m_font;
    bool m_cancelRequested = false;
    bool m_running = false;
};

} // namespace echorift
