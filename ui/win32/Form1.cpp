#include "ui/win32/Form1.h"

#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/command/FolderToOpen.h"
#include "ui/command/FullWidthDigits.h"
#include "ui/layout/Form1Layout.h"
#include "ui/layout/LayoutStretch.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form2.h"
#include "ui/win32/Module1.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"
#include "ui/win32/frmAbout.h"
#include "ui/win32/frmBatch.h"
#include "ui/win32/frmContents.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace echorift {
namespace {

constexpr int SkipLength = 4;
constexpr UINT_PTR FieldSubclass = 1;

RunSummary runInProgressWindow(const ExtractionRequest& request, HWND owner) {
    return Form2::Main(request, owner);
}

std::wstring currentDirectory() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

bool folderExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

Form1::Form1(std::wstring_view arguments, RunStarter startRun)
    : m_startRun(startRun ? std::move(startRun) : RunStarter(runInProgressWindow)) {
    registerWindowClass(ClassName, forwardToObject<Form1>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

    const HMENU mnuFile = CreatePopupMenu();
    m_mnuFile = mnuFile;
    AppendMenuW(mnuFile, MF_STRING, mnuOpenOut, toWide(texts::OpenOutputItem).c_str());
    AppendMenuW(mnuFile, MF_STRING, mnuContents, toWide(texts::ContentsItem).c_str());
    AppendMenuW(mnuFile, MF_STRING, mnuBatch, toWide(texts::BatchItem).c_str());
    AppendMenuW(mnuFile, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(mnuFile, MF_STRING, mnuEnd, toWide(texts::ExitItem).c_str());
    const HMENU mnuHelp = CreatePopupMenu();
    AppendMenuW(mnuHelp, MF_STRING, mnuVer, toWide(texts::VersionItem).c_str());
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuFile),
                toWide(texts::FileMenu).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuHelp),
                toWide(texts::HelpMenu).c_str());

    // A fixed border: it can be minimised, not maximised or resized.
    CreateWindowExW(0, ClassName, toWide(texts::MainTitle).c_str(),
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, bar, GetModuleHandleW(nullptr), this);
    createControls();
    applyDpi(GetDpiForWindow(m_window));
    Form_Load(arguments);
}

Form1::~Form1() {
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

void Form1::createControls() {
    // Created in tab order: Text1, Command3, Text2, Command2, Check1, Text3, Command1.
    const DWORD field = WS_TABSTOP | ES_AUTOHSCROLL;
    m_Text1 = createControl(m_window, L"EDIT", L"", field, Text1, WS_EX_CLIENTEDGE);
    m_Command3 = createControl(m_window, L"BUTTON", toWide(texts::BrowseButton).c_str(),
                               WS_TABSTOP | BS_PUSHBUTTON, Command3);
    m_Text2 = createControl(m_window, L"EDIT", L"", field, Text2, WS_EX_CLIENTEDGE);
    m_Command2 = createControl(m_window, L"BUTTON", toWide(texts::BrowseButton).c_str(),
                               WS_TABSTOP | BS_PUSHBUTTON, Command2);
    m_Check1 = createControl(m_window, L"BUTTON", L"", WS_TABSTOP | BS_AUTOCHECKBOX, Check1);
    m_Text3 = createControl(m_window, L"EDIT", L"", field, Text3, WS_EX_CLIENTEDGE);
    // Graphical: the program's icon above the caption.
    m_Command1.create(m_window, toWide(texts::ExtractButton), Command1);
    m_Frame1 = createControl(m_window, L"STATIC", L"", SS_ETCHEDHORZ, Frame1);
    m_Label1_0 = createControl(m_window, L"STATIC", toWide(texts::PackLabel).c_str(), 0, Label1_0);
    m_Label1_2 =
        createControl(m_window, L"STATIC", toWide(texts::FolderLabel).c_str(), 0, Label1_2);
    m_Label1_4 = createControl(m_window, L"STATIC", toWide(texts::SkipBefore).c_str(), 0, Label1_4);
    m_Label1_3 = createControl(m_window, L"STATIC", toWide(texts::SkipAfter).c_str(), 0, Label1_3);
    // Below the layout, which stays as it is; the window has a fixed size, so no size grip.
    m_StatusBar = createControl(m_window, STATUSCLASSNAMEW, L"", 0, StatusBar);

    SendMessageW(m_Text1, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(m_Text2, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(m_Text3, EM_SETLIMITTEXT, SkipLength, 0);
    for (const HWND text : {m_Text1, m_Text2, m_Text3})
        SetWindowSubclass(text, fieldProcedure, FieldSubclass, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(m_Check1, checkBoxProcedure, FieldSubclass, 0);
    // Only the path boxes take dropped file lists.
    DragAcceptFiles(m_Text1, TRUE);
    DragAcceptFiles(m_Text2, TRUE);

    m_toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const std::pair<HWND, std::u16string_view> tips[] = {
        {m_Command3, texts::BrowsePackTip},
        {m_Command2, texts::BrowseFolderTip},
        {m_Check1, texts::SkipCheckTip},
        {m_Command1.window(), texts::ExtractTip},
    };
    for (const auto& [control, tip] : tips) {
        std::wstring text = toWide(tip);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_window;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text.data();
        SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Form1::applyDpi(UINT dpi) {
    m_font = userInterfaceFont(dpi);
    m_Command1.applyDpi(dpi);
    const HFONT font = m_font.get();
    const int line = lineHeight(font);
    const auto scaled = [dpi](int pixels) { return scaledToDpi(pixels, dpi); };
    const auto width = [font](std::u16string_view text) { return textWidth(font, toWide(text)); };

    // The layout was made for a smaller Japanese font than most systems' own: where the
    // font in use needs more room, the whole layout grows by the same factor, so that nothing
    // is clipped and nothing overlaps.
    const int buttonMargin = scaled(8);
    const LengthNeed across[] = {
        {width(texts::PackLabel), scaled(Form1Layout::Label1_0.width)},
        {width(texts::FolderLabel), scaled(Form1Layout::Label1_2.width)},
        {width(texts::SkipBefore), scaled(Form1Layout::Label1_4.width)},
        {width(texts::SkipAfter), scaled(Form1Layout::Label1_3.width)},
        {width(texts::BrowseButton) + buttonMargin, scaled(Form1Layout::Command3.width)},
        {width(texts::ExtractButton) + buttonMargin, scaled(Form1Layout::Command1.width)},
    };
    const int fieldBorders = 2 * GetSystemMetricsForDpi(SM_CYEDGE, dpi) + scaled(2);
    const LengthNeed down[] = {
        {line, scaled(Form1Layout::Label1_0.height)},
        {line + fieldBorders, scaled(Form1Layout::Text1.height)},
        {line + scaled(4), scaled(Form1Layout::Command3.height)},
        {IconButton::neededHeight(line, dpi), scaled(Form1Layout::Command1.height)},
    };
    const LayoutStretch stretch{stretchFactor(across), stretchFactor(down)};
    const auto place = [dpi, stretch](HWND control, const PixelBox& box) {
        placeControl(control, stretchedBox(atDpi(box, dpi), stretch));
    };
    place(m_Label1_0, Form1Layout::Label1_0);
    place(m_Command3, Form1Layout::Command3);
    place(m_Text1, Form1Layout::Text1);
    place(m_Label1_2, Form1Layout::Label1_2);
    place(m_Command2, Form1Layout::Command2);
    place(m_Text2, Form1Layout::Text2);
    place(m_Check1, Form1Layout::Check1);
    place(m_Label1_4, Form1Layout::Label1_4);
    place(m_Text3, Form1Layout::Text3);
    place(m_Label1_3, Form1Layout::Label1_3);
    place(m_Command1.window(), Form1Layout::Command1);
    // The etched rule keeps its thickness.
    const PixelBox rule = stretchedBox(atDpi(Form1Layout::Frame1, dpi), stretch);
    SetWindowPos(m_Frame1, nullptr, rule.left, rule.top, rule.width,
                 scaled(Form1Layout::Frame1.height), SWP_NOZORDER | SWP_NOACTIVATE);

    for (const HWND control :
         {m_Text1, m_Text2, m_Text3, m_Command1.window(), m_Command2, m_Command3, m_Check1,
          m_Label1_0, m_Label1_2, m_Label1_3, m_Label1_4, m_StatusBar})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(m_toolTips, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const PixelBox client = stretchedBox(
        atDpi({0, 0, Form1Layout::ClientWidth, Form1Layout::ClientHeight}, dpi), stretch);
    // The status bar takes the height its font needs and lies at the bottom once told the size.
    SendMessageW(m_StatusBar, WM_SIZE, 0, 0);
    RECT status{};
    GetWindowRect(m_StatusBar, &status);
    sizeForClient(m_window, client.width, client.height + (status.bottom - status.top));
    SendMessageW(m_StatusBar, WM_SIZE, 0, 0);
}

void Form1::show(int showCommand) {
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
    m_lastFocus = m_Text1;
    SetFocus(m_Text1);
}

void Form1::Form_Load(std::wstring_view arguments) {
    m_defaultFolder = initialOutputFolder();
    SetWindowTextW(m_Text1, std::wstring(arguments).c_str());
    SetWindowTextW(m_Text2, m_defaultFolder.c_str());
    SetWindowTextW(m_Text3, L"0");
    EnableWindow(m_Text3, FALSE);
    SendMessageW(m_Check1, BM_SETCHECK, BST_UNCHECKED, 0);
    centreOnScreen(m_window);
}

void Form1::Check1_Click() {
    EnableWindow(m_Text3, SendMessageW(m_Check1, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

/// The extract command's window: this window's fields, with its messages over `over`, the window
/// the command was given from, which takes no input while the run lasts.
class Form1::CommandView final : public CommandWindow {
public:
    CommandView(Form1& form, HWND over) : m_form(form), m_over(over) {}

    std::u16string packPath() const override { return toU16(windowText(m_form.m_Text1)); }
    std::u16string outputFolder() const override { return toU16(windowText(m_form.m_Text2)); }
    std::u16string defaultOutputFolder() const override { return toU16(m_form.m_defaultFolder); }
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override {
        return dialogs().showMessage(m_over, kind, toWide(text));
    }
    void focusPackPath() override {
        // Over another window of this one the focus stays there.
        if (fromMainWindow())
            SetFocus(m_form.m_Text1);
    }
    void focusOutputFolder() override {
        if (fromMainWindow())
            SetFocus(m_form.m_Text2);
    }
    void setRunning(bool running) override {
        // A window over this one already keeps it disabled. Input comes back in the reverse
        // order, the window the command came from first.
        m_form.m_running = running;
        if (running) {
            EnableWindow(m_form.m_Command1.window(), FALSE);
            EnableWindow(m_over, FALSE);
            return;
        }
        EnableWindow(m_over, TRUE);
        EnableWindow(m_form.m_Command1.window(), TRUE);
        // The run may have made the folder.
        m_form.updateOpenOutputItem();
    }
    RunSummary startRun(const ExtractionRequest& request) override {
        return m_form.m_startRun(request, m_over);
    }
    void showStatus(std::u16string_view text) override {
        SendMessageW(m_form.m_StatusBar, SB_SETTEXTW, 0,
                     reinterpret_cast<LPARAM>(toWide(text).c_str()));
    }
    void raise() override {
        SetWindowPos(m_over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(m_over);
        if (fromMainWindow())
            SetFocus(m_form.m_Command1.window());
    }

private:
    bool fromMainWindow() const { return m_over == m_form.m_window; }

    Form1& m_form;
    HWND m_over;
};

void Form1::Command1_Click() {
    CommandView view(*this, m_window);
    runExtractCommand(view,
                      skipCountToRun(SendMessageW(m_Check1, BM_GETCHECK, 0, 0) == BST_CHECKED,
                                     toU16(windowText(m_Text3))),
                      EntrySelection());
}

void Form1::Command2_Click() {
    const std::u16string folder =
        trimSpaces(toU16(dialogs().chooseFolder(m_window, toWide(texts::FolderTitle))));
    if (!folder.empty())
        SetWindowTextW(m_Text2, toWide(folder).c_str());
}

void Form1::Command3_Click() {
    const std::vector<FileFilter> filter = packFileRequest({}).filters;
    const std::wstring text = windowText(m_Text1);
    const std::wstring path =
        Module1::ShowOpenFileDialog(m_window, filter, text.empty() ? currentDirectory() : text);
    if (!path.empty())
        SetWindowTextW(m_Text1, path.c_str());
}

void Form1::Text_LostFocus(HWND field) {
    const std::wstring text = windowText(field);
    const std::wstring trimmed = toWide(trimSpaces(toU16(text)));
    if (trimmed != text)
        SetWindowTextW(field, trimmed.c_str());
}

void Form1::Text_OLEDragDrop(HWND field, HDROP Data) {
    // While a run lasts the window takes nothing in.
    if (!IsWindowEnabled(m_window))
        return;
    const std::vector<std::wstring> paths = droppedPaths(Data);
    // Several packs on the pack box are a batch.
    if (field == m_Text1 && paths.size() > 1) {
        mnuBatch_Click(paths);
        return;
    }
    std::vector<std::u16string> first;
    if (!paths.empty())
        first.push_back(toU16(paths.front()));
    const std::u16string path = droppedFilePath(first);
    if (path.empty())
        return;
    SetWindowTextW(field, toWide(path).c_str());
    const int end = GetWindowTextLengthW(field);
    SendMessageW(field, EM_SETSEL, end, end);
    SetFocus(field);
}

bool Form1::Text3_KeyPress(wchar_t KeyAscii) {
    return isDiscardedKey(static_cast<char16_t>(KeyAscii));
}

void Form1::Text3_Change() {
    // An input method types full-width digits, and they may be pasted; the count wants ASCII
    // ones. Same length, so the caret stays where it was.
    const std::wstring text = windowText(m_Text3);
    const std::wstring digits = toWide(withAsciiDigits(toU16(text)));
    if (digits == text)
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_Text3, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    SetWindowTextW(m_Text3, digits.c_str());
    SendMessageW(m_Text3, EM_SETSEL, start, end);
}

void Form1::updateOpenOutputItem() {
    const bool exists =
        folderToOpen(toU16(windowText(m_Text2)), toU16(m_defaultFolder), folderExists).has_value();
    EnableMenuItem(m_mnuFile, mnuOpenOut, MF_BYCOMMAND | (exists ? MF_ENABLED : MF_GRAYED));
}

void Form1::mnuOpenOut_Click() {
    const std::optional<std::u16string> folder =
        folderToOpen(toU16(windowText(m_Text2)), toU16(m_defaultFolder), folderExists);
    updateOpenOutputItem();
    if (folder)
        dialogs().openUrl(toWide(*folder));
}

void Form1::mnuEnd_Click() {
    DestroyWindow(m_window);
}

void Form1::mnuVer_Click() {
    frmAbout::showModal(m_window);
}

void Form1::mnuContents_Click() {
    CommandView view(*this, m_window);
    if (!checkPackPath(view))
        return;
    frmContents contents(m_window, windowText(m_Text1),
                         [this](const EntrySelection& entries, HWND over) {
                             CommandView view(*this, over);
                             runExtractCommand(view, 0, entries);
                         });
    if (contents.hasContents())
        contents.showModal();
}

void Form1::mnuBatch_Click(const std::vector<std::wstring>& packs) {
    frmBatch batch(m_window, packs, windowText(m_Text2));
    batch.showModal();
    // The batch may have made the folder.
    updateOpenOutputItem();
}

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
    case IDOK: {
        // Enter: no button is default, but a focused button answers it.
        const HWND focus = GetFocus();
        if (focus == m_Command1.window() || focus == m_Command2 || focus == m_Command3)
            SendMessageW(focus, BM_CLICK, 0, 0);
        break;
    }
    default:
        // Esc arrives as IDCANCEL: no button is cancel.
        break;
    }
}

LRESULT Form1::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        // The folder may have been made or removed since the menu was last opened.
        if (reinterpret_cast<HMENU>(wParam) == m_mnuFile)
            updateOpenOutputItem();
        break;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID != static_cast<UINT>(Command1))
            break;
        m_Command1.draw(item);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        if (control != m_Label1_0 && control != m_Label1_2 && control != m_Label1_3 &&
            control != m_Label1_4)
            break;
        // Labels draw their letters only: where a label's box reaches over a field's border,
        // the border stays whole.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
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
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::checkBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_PAINT: {
        // A check box without a caption draws no focus mark of its own: it goes round the box.
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        const auto uiState = SendMessageW(box, WM_QUERYUISTATE, 0, 0);
        if (GetFocus() == box && (uiState & UISF_HIDEFOCUS) == 0) {
            RECT mark{};
            GetClientRect(box, &mark);
            const HDC dc = GetDC(box);
            DrawFocusRect(dc, &mark);
            ReleaseDC(box, dc);
        }
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        InvalidateRect(box, nullptr, TRUE);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, checkBoxProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

LRESULT CALLBACK Form1::fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR form) {
    auto& self = *reinterpret_cast<Form1*>(form);
    switch (message) {
    case WM_CHAR:
        if (field == self.m_Text3 && self.Text3_KeyPress(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_KILLFOCUS: {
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
        DragFinish(Data);
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, fieldProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

} // namespace echorift
