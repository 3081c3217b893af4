#pragma once

#include "extract/EntrySelection.h"
#include "extract/ExtractionRequest.h"
#include "ui/run/RunTally.h"
#include "ui/win32/Form1Controls.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace echorift {

/// The main window: the pack file, the output folder and the skip count, and the button that
/// starts the extraction. Destroying it ends the program's message loop. Its controls are
/// Form1Controls'; what its commands do is mostly the shared logic's (ui/command/).
class Form1 final : public Form1Ids {
public:
    /// Runs one extraction to its end and returns what it did when its progress window, owned by
    /// the window given (the one the run was started from), has closed.
    using RunStarter = std::function<RunSummary(const ExtractionRequest&, HWND)>;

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
    /// A second start handed over its argument text: see takeHandedArguments.
    void secondStart(const std::wstring& arguments);
    void updateOpenOutputItem();
    void mnuOpenOut_Click();
    void mnuEnd_Click();
    void mnuVer_Click();
    void mnuContents_Click();
    /// Shows the batch window with `packs` in its list.
    void mnuBatch_Click(const std::vector<std::u16string>& packs);

    RunStarter m_startRun;
    /// The output folder a run gets while `Text2` is empty; taken once, at load.
    std::wstring m_defaultFolder;
    HWND m_window = nullptr;
    Form1Controls m_controls;
    HWND m_lastFocus = nullptr;
    bool m_running = false;
};

} // namespace echorift
