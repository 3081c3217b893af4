/*
 * The program's main window: it registers its own class, creates the controls, fills the fields at
 * load, and turns WM_COMMAND ids and codes into handlers named after the controls and menu items.
 * Most commands build a short-lived CommandView over an owner window and hand it to the command
 * functions, which read the fields, show messages and start a run through it. A run goes through
 * m_startRun, which defaults to the progress window. While a run lasts, m_running refuses
 * WM_CLOSE, and the extract button and the owner stay disabled. The fields are subclassed so that
 * Text3 filters keys, fields trim themselves when the focus moves to another control, and dropped
 * files become paths. A second start arrives as WM_COPYDATA.
 */
#include "ui/win32/Form1.h"

#include "platform/FileSystem.h"
#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/command/FolderToOpen.h"
#include "ui/command/FullWidthDigits.h"
#include "ui/command/MainCommands.h"
#include "ui/command/PackChooser.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form2.h"
#include "ui/win32/Module1.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/SingleInstance.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"
#include "ui/win32/frmAbout.h"
#include "ui/win32/frmBatch.h"
#include "ui/win32/frmContents.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace echorift {
namespace {

RunSummary runInProgressWindow(const ExtractionRequest& request, HWND owner) {
    // The default RunStarter runs the extraction in a modal progress window owned by owner.
    return Form2::Main(request, owner);
}

} // namespace

Form1::Form1(std::wstring_view arguments, RunStarter startRun)
    : m_startRun(startRun ? std::move(startRun) : RunStarter(runInProgressWindow)) {
    registerWindowClass(ClassName, forwardToObject<Form1>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A fixed border: it can be minimised, not maximised or resized.
    CreateWindowExW(0, ClassName, toWide(texts::MainTitle).c_str(),
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, m_controls.createMenuBar(),
                    GetModuleHandleW(nullptr), this);
    // m_window is not assigned from CreateWindowExW's result; it must already hold the window
    // here, through the this passed as the creation parameter to forwardToObject<Form1>. The
    // controls are then subclassed by fieldProcedure with this as their data.
    m_controls.create(m_window, fieldProcedure, reinterpret_cast<DWORD_PTR>(this));
    applyDpi(GetDpiForWindow(m_window));
    Form_Load(arguments);
}

Form1::~Form1() {
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

void Form1::applyDpi(UINT dpi) {
    m_controls.applyDpi(dpi);
}

void Form1::show(int showCommand) {
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
    // Recording Text1 as the last focus makes the first activation give the focus back to it.
    m_lastFocus = m_controls.Text1;
    SetFocus(m_controls.Text1);
}

void Form1::Form_Load(std::wstring_view arguments) {
    m_defaultFolder = initialOutputFolder();
    SetWindowTextW(m_controls.Text1, std::wstring(arguments).c_str());
    SetWindowTextW(m_controls.Text2, m_defaultFolder.c_str());
    // The skip count starts at "0" and disabled, to match Check1 starting unchecked.
    SetWindowTextW(m_controls.Text3, L"0");
    EnableWindow(m_controls.Text3, FALSE);
    SendMessageW(m_controls.Check1, BM_SETCHECK, BST_UNCHECKED, 0);
    centreOnScreen(m_window);
}

void Form1::Check1_Click() {
    // Text3 can be edited only while Check1 is checked.
    EnableWindow(m_controls.Text3,
                 SendMessageW(m_controls.Check1, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

/// The window of the main window's commands: this window's fields, with its messages over
/// `over`, the window the command was given from, which takes no input while the run lasts.
class Form1::CommandView final : public MainWindow {
public:
    // m_over is the main window for the main window's own commands, or the window a command came
    // from, such as the contents window's.
    CommandView(Form1& form, HWND over) : m_form(form), m_over(over) {}

    std::u16string packPath() const override { return toU16(windowText(controls().Text1)); }
    std::u16string outputFolder() const override { return toU16(windowText(controls().Text2)); }
    std::u16string defaultOutputFolder() const override { return toU16(m_form.m_defaultFolder); }
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override {
        return dialogs().showMessage(m_over, kind, toWide(text));
    }
    void focusPackPath() override {
        // Over another window of this one the focus stays there.
        if (fromMainWindow())
            SetFocus(controls().Text1);
    }
    void focusOutputFolder() override {
        if (fromMainWindow())
            SetFocus(controls().Text2);
    }
    void setRunning(bool running) override {
        // A window over this one already keeps it disabled. Input comes back in the reverse
        // order, the window the command came from first.
        m_form.m_running = running;
        if (running) {
            EnableWindow(controls().Command1.window(), FALSE);
            // When m_over is the main window this disables the whole window, which is what
            // takesInput reads.
            EnableWindow(m_over, FALSE);
            return;
        }
        EnableWindow(m_over, TRUE);
        EnableWindow(controls().Command1.window(), TRUE);
        // The run may have made the folder.
        m_form.updateOpenOutputItem();
    }
    RunSummary startRun(const ExtractionRequest& request) override {
        // The progress window is owned by m_over, so it sits over the window the command came
        // from.
        return m_form.m_startRun(request, m_over);
    }
    void showStatus(std::u16string_view text) override {
        m_form.m_controls.showStatus(toWide(text));
    }
    void raise() override {
        SetWindowPos(m_over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(m_over);
        if (fromMainWindow())
            SetFocus(controls().Command1.window());
    }

    // Reads the main window's enabled state, not m_over's.
    bool takesInput() const override { return IsWindowEnabled(m_form.m_window) != FALSE; }
    void putDroppedPath(PathField field, std::u16string_view path) override {
        const HWND box = field == PathField::Pack ? controls().Text1 : controls().Text2;
        SetWindowTextW(box, toWide(path).c_str());
        const int end = GetWindowTextLengthW(box);
        // Puts the caret after the last character of the dropped path.
        SendMessageW(box, EM_SETSEL, end, end);
        SetFocus(box);
    }
    void showBatch(const std::vector<std::u16string>& packs, std::u16string_view folder) override {
        std::vector<std::wstring> paths;
        for (const std::u16string& pack : packs)
            paths.push_back(toWide(pack));
        // The batch window is modal and owned by the main window, whatever m_over is.
        frmBatch batch(m_form.m_window, paths, toWide(folder));
        batch.showModal();
    }
    void showContents(const std::u16string& packPath) override {
        Form1& form = m_form;
        // form is captured by reference and the contents window is modal, so the callback runs
        // while form is still alive. Its view sits over the window the callback passes, so
        // messages and disabling apply there.
        frmContents contents(form.m_window, toWide(packPath),
                             [&form](const EntrySelection& entries, HWND over) {
                                 CommandView view(form, over);
                                 extractChosenEntries(view, entries);
                             });
        if (contents.hasContents())
            contents.showModal();
    }
    void updateOpenOutputItem() override { m_form.updateOpenOutputItem(); }
    bool openFolder(const std::u16string& folder) override {
        return dialogs().openUrl(toWide(folder));
    }

private:
    const Form1Controls& controls() const { return m_form.m_controls; }
    bool fromMainWindow() const { return m_over == m_form.m_window; }

    Form1& m_form;
    HWND m_over;
};

void Form1::Command1_Click() {
    CommandView view(*this, m_window);
    // The skip count comes from the check box and Text3's text. The EntrySelection is empty here;
    // the contents window's callback passes chosen entries instead.
    runExtractCommand(
        view,
        skipCountToRun(SendMessageW(m_controls.Check1, BM_GETCHECK, 0, 0) == BST_CHECKED,
                       toU16(windowText(m_controls.Text3))),
        EntrySelection());
}

void Form1::Command2_Click() {
    const std::u16string folder =
        trimSpaces(toU16(dialogs().chooseFolder(m_window, toWide(texts::FolderTitle))));
    if (!folder.empty())
        SetWindowTextW(m_controls.Text2, toWide(folder).c_str());
}

void Form1::Command3_Click() {
    const std::wstring path =
        Module1::ShowOpenFileDialog(m_window, packFileRequest({}).filters,
                                    toWide(packChooserFolder(toU16(windowText(m_controls.Text1)))));
    if (!path.empty())
        SetWindowTextW(m_controls.Text1, path.c_str());
}

void Form1::Text_LostFocus(HWND field) {
    const std::wstring text = windowText(field);
    const std::wstring trimmed = toWide(trimSpaces(toU16(text)));
    // The text is written back only when trimming changed it, so an unchanged field sends no
    // EN_CHANGE.
    if (trimmed != text)
        SetWindowTextW(field, trimmed.c_str());
}

void Form1::Text_OLEDragDrop(HWND field, HDROP Data) {
    std::vector<std::u16string> paths;
    for (const std::wstring& path : droppedPaths(Data))
        paths.push_back(toU16(path));
    CommandView view(*this, m_window);
    // A drop on any field other than Text1 counts as one on the output folder. DragFinish is
    // called by fieldProcedure once this returns.
    dropOnPathField(view, field == m_controls.Text1 ? PathField::Pack : PathField::OutputFolder,
                    paths);
}

bool Form1::Text3_KeyPress(wchar_t KeyAscii) {
    // True discards the typed character.
    return isDiscardedKey(static_cast<char16_t>(KeyAscii));
}

void Form1::Text3_Change() {
    // An input method types full-width digits, and they may be pasted; the count wants ASCII
    // ones. Same length, so the caret stays where it was.
    const HWND field = m_controls.Text3;
    const std::wstring text = windowText(field);
    const std::wstring digits = toWide(withAsciiDigits(toU16(text)));
    if (digits == text)
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // SetWindowTextW sends EN_CHANGE again, which re-enters this method; it then finds the text
    // unchanged and returns, so there is no loop. The selection was read before, because setting
    // the text resets it.
    SetWindowTextW(field, digits.c_str());
    SendMessageW(field, EM_SETSEL, start, end);
}

void Form1::updateOpenOutputItem() {
    const bool exists =
        folderToOpen(toU16(windowText(m_controls.Text2)), toU16(m_defaultFolder), localFileSystem())
            .has_value();
    // The item is enabled only when folderToOpen finds a folder for the field's text or the
    // default folder.
    EnableMenuItem(m_controls.mnuFile, mnuOpenOut,
                   MF_BYCOMMAND | (exists ? MF_ENABLED : MF_GRAYED));
}

void Form1::mnuOpenOut_Click() {
    CommandView view(*this, m_window);
    openOutputFolder(view);
}

void Form1::mnuEnd_Click() {
    // WM_DESTROY then posts the quit message that ends the program.
    DestroyWindow(m_window);
}

void Form1::mnuVer_Click() {
    frmAbout::showModal(m_window);
}

void Form1::mnuContents_Click() {
    CommandView view(*this, m_window);
    openContents(view);
}

void Form1::mnuBatch_Click(const std::vector<std::u16string>& packs) {
    CommandView view(*this, m_window);
    // The menu passes no packs; a caller can hand packs straight to the batch command.
    openBatch(view, packs);
}

// Buttons and the check box act only on BN_CLICKED. Menu ids act whatever the code, which is 0 for
// a menu and 1 for an accelerator.
void Form1::onCommand(int id, int code) {
    switch (id) {
    case Command1:
        if (code == BN_CLICKED)
            Command1_Click();
        break;
    case Command2:
        if (code == BN_CLICKED)
            Command2_Click();
        break;
    case Command3:
        if (code == BN_CLICKED)
            Command3_Click();
        break;
    case Check1:
        if (code == BN_CLICKED)
            Check1_Click();
        break;
    case Text1:
        if (code == EN_CHANGE) {
            CommandView view(*this, m_window);
            packPathChanged(view);
        }
        break;
    case Text2:
        if (code == EN_CHANGE)
            updateOpenOutputItem();
        break;
    case Text3:
        if (code == EN_CHANGE)
            Text3_Change();
        break;
    case mnuOpenOut:
        mnuOpenOut_Click();
        break;
    case mnuEnd:
        mnuEnd_Click();
        break;
    case mnuVer:
        mnuVer_Click();
        break;
    case mnuContents:
        mnuContents_Click();
        break;
    case mnuBatch:
        mnuBatch_Click({});
        break;
    case IDOK:
        // Enter: no button is default, but a focused button answers it.
        clickFocusedButton(
            {m_controls.Command1.window(), m_controls.Command2, m_controls.Command3});
        break;
    default:
        // Esc arrives as IDCANCEL: no button is cancel.
        break;
    }
}

void Form1::secondStart(const std::wstring& arguments) {
    // A minimised window is restored before the handed arguments are taken.
    if (IsIconic(m_window))
        ShowWindow(m_window, SW_RESTORE);
    CommandView view(*this, m_window);
    takeHandedArguments(view, toU16(arguments));
}

LRESULT Form1::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The controls' custom drawing answers first; anything it does not handle goes on below.
    if (const std::optional<LRESULT> drawn = m_controls.handleDrawing(message, wParam, lParam))
        return *drawn;
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        // The folder may have been made or removed since the menu was last opened.
        if (reinterpret_cast<HMENU>(wParam) == m_controls.mnuFile)
            updateOpenOutputItem();
        break;
    case WM_ACTIVATE:
        // Like a dialog, the window gives the focus back to the control that last had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus))
                m_lastFocus = focus;
        } else if (m_lastFocus != nullptr && IsWindowEnabled(m_lastFocus) && HIWORD(wParam) == 0) {
            SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_COPYDATA:
        if (const std::optional<std::wstring> arguments =
                SingleInstance::handedArguments(*reinterpret_cast<const COPYDATASTRUCT*>(lParam))) {
            // TRUE tells the sending instance the arguments were taken; other WM_COPYDATA data
            // goes to the default handling.
            secondStart(*arguments);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // While a run lasts its progress window needs this window's command to return first.
        if (m_running)
            return 0;
        break;
    case WM_DESTROY:
        // The program lives as long as its main window.
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    // The shared handling gets a callback so that a dpi change rescales the controls.
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR form) {
    auto& self = *reinterpret_cast<Form1*>(form);
    switch (message) {
    case WM_CHAR:
        // Only Text3 filters typed characters.
        if (field == self.m_controls.Text3 && self.Text3_KeyPress(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_KILLFOCUS: {
        // The default handling runs first, so the focus has actually left before the text is
        // trimmed and possibly rewritten.
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        // Trimmed when the focus moves to another control of this window only: not when the
        // program loses the focus to another one, a message box or a menu.
        const auto next = reinterpret_cast<HWND>(wParam);
        if (next != nullptr && next != field && self.m_window != nullptr &&
            GetAncestor(next, GA_ROOT) == self.m_window)
            self.Text_LostFocus(field);
        return result;
    }
    case WM_DROPFILES: {
        const auto Data = reinterpret_cast<HDROP>(wParam);
        self.Text_OLEDragDrop(field, Data);
        // The drop handle is freed here, after the handler has read its paths.
        DragFinish(Data);
        return 0;
    }
    case WM_NCDESTROY:
        // The subclass is removed as the field is destroyed, and the message still goes on to the
        // default procedure.
        RemoveWindowSubclass(field, fieldProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

} // namespace echorift
