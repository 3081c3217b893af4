#pragma once

#include "extract/EntrySelection.h"
#include "extract/ExtractionRequest.h"
#include "ui/run/RunTally.h"
#include "ui/win32/IconButton.h"
#include "ui/win32/WindowFonts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace echorift {

/// The main window: the pack file, the output folder and the skip count, and the button that
/// starts the extraction. Destroying it ends the program's message loop.
class Form1 final {
public:
    /// Runs one extraction to its end and returns what it did when its progress window, owned by
    /// the window given (the one the run was started from), has closed.
    using RunStarter = std::function<RunSummary(const ExtractionRequest&, HWND)>;

    /// Identifiers of the controls; the window holds each as `m_` and its name.
    enum Control : int {
        Frame1 = 101, ///< etched rule below the menu bar
        Label1_0,     ///< caption of the pack path
        Label1_2,     ///< caption of the output folder
        Label1_3,     ///< caption after the skip count
        Label1_4,     ///< caption before the skip count
        Text1,        ///< pack path
        Text2,        ///< output folder
        Text3,        ///< skip count
        Check1,       ///< skips the first entries: enables `Text3`
        Command1,     ///< starts the extraction
        Command2,     ///< chooses the output folder
        Command3,     ///< chooses the pack
        StatusBar,    ///< how the last run ended
    };
    /// Identifiers of the menu items.
    enum MenuItem : int {
        mnuEnd = 301, ///< ends the program
        mnuVer,       ///< shows the About window
        mnuOpenOut,   ///< opens the output folder
        mnuContents,  ///< shows the contents window
        mnuBatch,     ///< shows the batch window
    };
    static constexpr const wchar_t* ClassName = L"EchoriftForm1";

    /// `arguments` is the command line's argument text; `startRun` is the progress window's
    /// `Form2::Main` unless a test puts something else in. The window is loaded, not shown.
    explicit Form1(std::wstring_view arguments, RunStarter startRun = {});
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    /// Shows the window with `Text1` holding the focus.
    void show(int showCommand = SW_SHOWNORMAL);
    HWND window() const { return m_window; }

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    class CommandView;

    static LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR form);
    static LRESULT CALLBACK checkBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR unused);
    void createControls();
    void applyDpi(UINT dpi);
    void onCommand(int id, int code);

    void Form_Load(std::wstring_view arguments);
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text_LostFocus(HWND field);
    void Text_OLEDragDrop(HWND field, HDROP Data);
    bool Text3_KeyPress(wchar_t KeyAscii);
    void Text3_Change();
    void updateOpenOutputItem();
    void mnuOpenOut_Click();
    void mnuEnd_Click();
    void mnuVer_Click();
    void mnuContents_Click();
    /// Shows the batch window with `packs` in its list.
    void mnuBatch_Click(const std::vector<std::wstring>& packs);

    RunStarter m_startRun;
    /// The output folder a run gets while `Text2` is empty; taken once, at load.
    std::wstring m_defaultFolder;
    HMENU m_mnuFile = nullptr;
    HWND m_window = nullptr;
    HWND m_Frame1 = nullptr;
    HWND m_Label1_0 = nullptr;
    HWND m_Label1_2 = nullptr;
    HWND m_Label1_3 = nullptr;
    HWND m_Label1_4 = nullptr;
    HWND m_Text1 = nullptr;
    HWND m_Text2 = nullptr;
    HWND m_Text3 = nullptr;
    HWND m_Check1 = nullptr;
    IconButton m_Command1;
    HWND m_Command2 = nullptr;
    HWND m_Command3 = nullptr;
    HWND m_toolTips = nullptr;
    HWND m_StatusBar = nullptr;
    HWND m_lastFocus = nullptr;
    FontHandle m_font;
    bool m_running = false;
};

} // namespace echorift
