#include "ui/win32/Form2.h"

#include "extract/EntryLineFit.h"
#include "extract/ExtractEntries.h"
#include "ui/layout/Form2Layout.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace echorift {

Form2::Form2(HWND owner, ClockReader clock) : m_clock(std::move(clock)) {
    registerWindowClass(ClassName, forwardToObject<Form2>, false,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A caption without system menu: no close box, no minimise or maximise box. Owned by the
    // window that started the run, it always stays in front of that window and goes with it.
    const std::wstring title = toWide(texts::ProgressTitle);
    CreateWindowExW(0, ClassName, title.c_str(), WS_OVERLAPPED | WS_CAPTION, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    const std::wstring abort = toWide(texts::AbortButton);
    m_Command1 =
        createControl(m_window, L"BUTTON", abort.c_str(), WS_TABSTOP | BS_PUSHBUTTON, Command1);
    // Entry names come from the pack: an ampersand in one is shown, never taken as a mnemonic.
    m_Label1 = createControl(m_window, L"STATIC", L"Label1",
                             SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, Label1);
    m_Label2 = createControl(m_window, L"STATIC", L"Label2", SS_RIGHT | SS_NOPREFIX, Label2);
    m_runBar = createControl(m_window, PROGRESS_CLASSW, L"", PBS_SMOOTH, RunProgress);
    applyDpi(GetDpiForWindow(m_window));
    Form_Load();
}

Form2::~Form2() {
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

RunSummary Form2::Main(const ExtractionRequest& request, HWND owner, FileSystem& fileSystem,
                       ClockReader clock) {
    Form2 window(owner, std::move(clock));
    window.showForRun();
    RunTally tally(request, window);
    return tally.summary(
        window.whileRunning([&tally] { return tally.runFraction(); },
                            [&] { return ExtractEntries(request, tally, fileSystem); }));
}

std::optional<PackFailure> Form2::Save(SaveRun& save, HWND owner, ClockReader clock) {
    Form2 window(owner, std::move(clock));
    SetWindowTextW(window.m_window, toWide(texts::SavingTitle).c_str());
    window.showForRun();
    return window.whileRunning([&save] { return save.fraction(); },
                               [&] { return save.run(window); });
}

void Form2::showForRun() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_Command1);
}

void Form2::applyDpi(UINT dpi) {
    m_entryFont = japaneseFont(12, false, false, dpi);
    m_font = userInterfaceFont(dpi);
    SendMessageW(m_Command1, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    SendMessageW(m_Label1, WM_SETFONT, reinterpret_cast<WPARAM>(m_entryFont.get()), TRUE);
    SendMessageW(m_Label2, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    sizeForClient(m_window, scaledToDpi(Form2Layout::ClientWidth, dpi),
                  scaledToDpi(Form2Layout::ClientHeight, dpi));
    placeControl(m_Command1, atDpi(Form2Layout::Command1, dpi));
    placeControl(m_Label1, atDpi(Form2Layout::Label1, dpi));
    // Right-aligned: a font too wide for "100.0%" grows the label to the left only.
    constexpr PixelBox percent = Form2Layout::Label2;
    const int width =
        std::max(scaledToDpi(percent.width, dpi),
                 textWidth(m_font.get(), toWide(Form2Layout::WidestPercent)) + scaledToDpi(2, dpi));
    const int height = std::max(scaledToDpi(percent.height, dpi), lineHeight(m_font.get()));
    SetWindowPos(m_Label2, nullptr, scaledToDpi(percent.right(), dpi) - width,
                 scaledToDpi(percent.top, dpi), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    placeControl(m_runBar, atDpi(Form2Layout::RunProgress, dpi));

    // Set again only when the fill moves by a pixel: a large entry's many chunks repaint no more
    // often than the eye can tell.
    RECT bar{};
    GetClientRect(m_runBar, &bar);
    m_runSteps = std::max<int>(1, bar.right - bar.left);
    SendMessageW(m_runBar, PBM_SETRANGE32, 0, m_runSteps);
    m_runStep = -1;
    showRunStep(static_cast<int>(runFraction() * m_runSteps));
    if (!display().entryLine().empty())
        showEntryLine();
}

void Form2::Form_Load() {
    SetWindowTextW(m_Label1, L"");
    SetWindowTextW(m_Label2, L"");
    centreOnScreen(m_window);
}

void Form2::Command1_Click() {
    requestCancel();
    // The run stops only after the entry in hand; show at once that the request was heard.
    EnableWindow(m_Command1, FALSE);
    SetWindowTextW(m_Command1, toWide(texts::AbortingButton).c_str());
}

// Under Wine each label text costs several calls into the window system, more than extracting a
// small entry: the display keeps the run's latest state, and the window takes it at a pump once
// per screen picture, which is all an eye can see. Every pump still hands the abort button its
// clicks.
void Form2::pumpEvents() {
    if (display().changed() && display().due(m_clock()))
        showRunState();
    pumpPendingMessages();
}

void Form2::showRunState() {
    if (display().lineChanged())
        showEntryLine();
    if (display().percentChanged())
        SetWindowTextW(m_Label2, wideFromUtf8(display().percent()).c_str());
    showRunStep(static_cast<int>(runFraction() * m_runSteps));
    display().shown();
}

void Form2::showEntryLine() {
    RECT room{};
    GetClientRect(m_Label1, &room);
    const HFONT font = m_entryFont.get();
    const std::u16string fitted =
        fittedEntryLine(toU16(wideFromUtf8(display().entryLine())), room.right - room.left,
                        [font](std::u16string_view text) { return textWidth(font, toWide(text)); });
    SetWindowTextW(m_Label1, toWide(fitted).c_str());
}

void Form2::showRunStep(int step) {
    if (step == m_runStep)
        return;
    m_runStep = step;
    SendMessageW(m_runBar, PBM_SETPOS, static_cast<WPARAM>(step), 0);
}

void Form2::showError(const std::string& message) {
    // Behind the message, the entry that failed.
    showRunState();
    dialogs().showMessage(m_window, MessageKind::Error, wideFromUtf8(message));
}

void Form2::showFileError(const std::string& message, const std::string& file,
                          const std::error_code& error, const PackDamage& damage) {
    showRunState();
    dialogs().showMessage(m_window, MessageKind::Error, wideFromUtf8(message),
                          toWide(failureDetail(toU16(wideFromUtf8(file)), error, damage)));
}

LRESULT Form2::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        m_window = window;
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == Command1 && HIWORD(wParam) == BN_CLICKED)
            Command1_Click();
        // Esc reaches here as IDCANCEL and presses the one button, the abort; Enter (IDOK) does
        // nothing.
        if (LOWORD(wParam) == IDCANCEL && IsWindowEnabled(m_Command1))
            Command1_Click();
        return 0;
    case WM_SYSCOMMAND:
        // The run needs its window until it returns; Alt+F4 must not take it away.
        if ((wParam & 0xFFF0) == SC_CLOSE && running())
            return 0;
        break;
    case WM_CLOSE:
        if (running())
            return 0;
        break;
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        moveToSuggestedPlace(window, lParam);
        return 0;
    }
    case WM_NCDESTROY:
        m_window = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace echorift
