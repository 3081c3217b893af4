#include "ui/win32/Form1.h"

#include "extract/RunMessages.h"
#include "ui/FieldText.h"
#include "ui/FolderToOpen.h"
#include "ui/FullWidthDigits.h"
#include "ui/LayoutStretch.h"
#include "ui/OutputFolder.h"
#include "ui/PackCheck.h"
#include "ui/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form2.h"
#include "ui/win32/Module1.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"
#include "ui/win32/frmAbout.h"
#include "ui/win32/frmContents.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace echorift {
namespace {

constexpr int ClientWidth = 279;
constexpr int ClientHeight = 124;
constexpr int PathLength = 250;
constexpr int SkipLength = 4;
constexpr int IconSize = 32;

// Places in pixels at 96 dots per inch.
constexpr PixelBox Frame1Box{0, 0, 280, 2}; // one pixel beyond the right edge, as an etched rule
constexpr PixelBox Label1_0Box{8, 16, 105, 17};
constexpr PixelBox Command3Box{128, 16, 50, 18};
constexpr PixelBox Text1Box{8, 32, 169, 18};
constexpr PixelBox Label1_2Box{8, 56, 81, 17};
constexpr PixelBox Command2Box{128, 56, 50, 18};
constexpr PixelBox Text2Box{8, 72, 169, 18};
constexpr PixelBox Check1Box{8, 96, 17, 17};
constexpr PixelBox Label1_4Box{27, 99, 41, 17};
constexpr PixelBox Text3Box{69, 96, 41, 18};
constexpr PixelBox Label1_3Box{117, 99, 153, 17};
constexpr PixelBox Command1Box{192, 24, 81, 57};

constexpr UINT_PTR FieldSubclass = 1;

void runInProgressWindow(const ExtractionRequest& request, HWND owner) {
    Form2::Main(request, owner);
}

std::wstring currentDirectory() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

/// The first path of a dropped file list, or nothing.
std::vector<std::u16string> firstDroppedPath(HDROP Data) {
    if (DragQueryFileW(Data, 0xFFFFFFFF, nullptr, 0) == 0)
        return {};
    const UINT length = DragQueryFileW(Data, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(Data, 0, path.data(), length + 1));
    return {toU16(path)};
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
    if (m_Command1Icon != nullptr)
        DestroyIcon(m_Command1Icon);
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
    // Graphical: the program's icon above the caption, drawn by this window.
    m_Command1 = createControl(m_window, L"BUTTON", toWide(texts::ExtractButton).c_str(),
                               WS_TABSTOP | BS_OWNERDRAW, Command1);
    m_Frame1 = createControl(m_window, L"STATIC", L"", SS_ETCHEDHORZ, Frame1);
    m_Label1_0 = createControl(m_window, L"STATIC", toWide(texts::PackLabel).c_str(), 0, Label1_0);
    m_Label1_2 =
        createControl(m_window, L"STATIC", toWide(texts::FolderLabel).c_str(), 0, Label1_2);
    m_Label1_4 = createControl(m_window, L"STATIC", toWide(texts::SkipBefore).c_str(), 0, Label1_4);
    m_Label1_3 = createControl(m_window, L"STATIC", toWide(texts::SkipAfter).c_str(), 0, Label1_3);

    SendMessageW(m_Text1, EM_SETLIMITTEXT, PathLength, 0);
    SendMessageW(m_Text2, EM_SETLIMITTEXT, PathLength, 0);
    SendMessageW(m_Text3, EM_SETLIMITTEXT, SkipLength, 0);
    for (const HWND text : {m_Text1, m_Text2, m_Text3})
        SetWindowSubclass(text, fieldProcedure, FieldSubclass, reinterpret_cast<DWORD_PTR>(this));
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
        {m_Command1, texts::ExtractTip},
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
    m_dpi = dpi;
    m_font = userInterfaceFont(dpi);
    // The extract button's picture at this DPI's size, drawn from the icon's own images.
    if (m_Command1Icon != nullptr)
        DestroyIcon(m_Command1Icon);
    const int iconSize = scaledToDpi(IconSize, dpi);
    m_Command1Icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId),
                                      IMAGE_ICON, iconSize, iconSize, 0));
    const HFONT font = m_font.get();
    const int line = lineHeight(font);
    const auto scaled = [dpi](int pixels) { return scaledToDpi(pixels, dpi); };
    const auto width = [font](std::u16string_view text) { return textWidth(font, toWide(text)); };

    // The layout was made for a smaller Japanese font than most systems' own: where the
    // font in use needs more room, the whole layout grows by the same factor, so that nothing
    // is clipped and nothing overlaps.
    const int buttonMargin = scaled(8);
    const LengthNeed across[] = {
        {width(texts::PackLabel), scaled(Label1_0Box.width)},
        {width(texts::FolderLabel), scaled(Label1_2Box.width)},
        {width(texts::SkipBefore), scaled(Label1_4Box.width)},
        {width(texts::SkipAfter), scaled(Label1_3Box.width)},
        {width(texts::BrowseButton) + buttonMargin, scaled(Command3Box.width)},
        {width(texts::ExtractButton) + buttonMargin, scaled(Command1Box.width)},
    };
    const int fieldBorders = 2 * GetSystemMetricsForDpi(SM_CYEDGE, dpi) + scaled(2);
    const LengthNeed down[] = {
        {line, scaled(Label1_0Box.height)},
        {line + fieldBorders, scaled(Text1Box.height)},
        {line + scaled(4), scaled(Command3Box.height)},
        {scaled(IconSize) + scaled(2) + line + scaled(8), scaled(Command1Box.height)},
    };
    const LayoutStretch stretch{stretchFactor(across), stretchFactor(down)};
    const auto place = [dpi, stretch](HWND control, const PixelBox& box) {
        placeControl(control, stretchedBox(atDpi(box, dpi), stretch));
    };
    place(m_Label1_0, Label1_0Box);
    place(m_Command3, Command3Box);
    place(m_Text1, Text1Box);
    place(m_Label1_2, Label1_2Box);
    place(m_Command2, Command2Box);
    place(m_Text2, Text2Box);
    place(m_Check1, Check1Box);
    place(m_Label1_4, Label1_4Box);
    place(m_Text3, Text3Box);
    place(m_Label1_3, Label1_3Box);
    place(m_Command1, Command1Box);
    // The etched rule keeps its thickness.
    const PixelBox rule = stretchedBox(atDpi(Frame1Box, dpi), stretch);
    SetWindowPos(m_Frame1, nullptr, rule.left, rule.top, rule.width, scaled(Frame1Box.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);

    for (const HWND control : {m_Text1, m_Text2, m_Text3, m_Command1, m_Command2, m_Command3,
                               m_Check1, m_Label1_0, m_Label1_2, m_Label1_3, m_Label1_4})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(m_toolTips, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const PixelBox client = stretchedBox(atDpi({0, 0, ClientWidth, ClientHeight}, dpi), stretch);
    sizeForClient(m_window, client.width, client.height);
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

void Form1::Command1_Click() {
    std::int32_t nSkip = 0;
    if (SendMessageW(m_Check1, BM_GETCHECK, 0, 0) == BST_CHECKED)
        nSkip = skipCountFromText(toU16(windowText(m_Text3))).value_or(0);

    extract(nSkip, EntrySelection(), m_window);
}

/// The extract command from its pack check on, for the entries chosen; its messages show over
/// `over`, the window it was given from, which takes no input while the run lasts.
void Form1::extract(std::int32_t nSkip, const EntrySelection& entries, HWND over) {
    const bool fromHere = over == m_window;
    // Not trimmed here: the field was trimmed when the focus left it.
    const std::wstring src = windowText(m_Text1);
    if (const PackCheck check = checkPack(toU16(src)); check != PackCheck::Ready) {
        dialogs().showMessage(over, MessageKind::Error, toWide(packCheckMessage(check)));
        if (fromHere)
            SetFocus(m_Text1);
        return;
    }
    const std::wstring OutDir =
        toWide(normaliseOutputFolder(toU16(windowText(m_Text2)), toU16(m_defaultFolder)));

    if (dialogs().showMessage(over, MessageKind::Confirm, toWide(texts::ConfirmMessage)) !=
        MessageAnswer::Ok)
        return;

    // The run pumps messages; a disabled window keeps every input, close included, out meanwhile.
    // A window over this one already keeps it disabled.
    EnableWindow(m_Command1, FALSE);
    EnableWindow(over, FALSE);
    m_running = true;
    try {
        m_startRun(ExtractionRequest{utf8FromWide(src), utf8FromWide(OutDir), nSkip, entries},
                   over);
    } catch (...) {
        // What the run could not tell itself is told here; the window comes back all the same.
        dialogs().showMessage(over, MessageKind::Error, wideFromUtf8(currentExceptionMessage()));
    }
    m_running = false;
    EnableWindow(over, TRUE);
    EnableWindow(m_Command1, TRUE);
    // The run may have made the folder.
    updateOpenOutputItem();
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(over);
    if (fromHere)
        SetFocus(m_Command1);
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
    const std::u16string path = droppedFilePath(firstDroppedPath(Data));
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
    const std::wstring src = windowText(m_Text1);
    if (const PackCheck check = checkPack(toU16(src)); check != PackCheck::Ready) {
        dialogs().showMessage(m_window, MessageKind::Error, toWide(packCheckMessage(check)));
        SetFocus(m_Text1);
        return;
    }
    frmContents contents(m_window, src, [this](const EntrySelection& entries, HWND over) {
        extract(0, entries, over);
    });
    if (contents.hasContents())
        contents.showModal();
}

void Form1::drawCommand1(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    if (const HTHEME theme = OpenThemeData(item.hwndItem, L"BUTTON")) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
        DrawThemeParentBackground(item.hwndItem, dc, &area);
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &area, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &area, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) |
                             (disabled ? DFCS_INACTIVE : 0));
    }

    const int icon = scaledToDpi(IconSize, m_dpi);
    const int line = lineHeight(m_font.get());
    const int gap = scaledToDpi(2, m_dpi);
    const int shift = pressed ? scaledToDpi(1, m_dpi) : 0;
    const int top = area.top + (area.bottom - area.top - icon - gap - line) / 2 + shift;
    const int left = area.left + (area.right - area.left - icon) / 2 + shift;
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_Command1Icon), 0, left, top, icon,
               icon, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));

    const std::wstring caption = windowText(item.hwndItem);
    RECT text{area.left, top + icon + gap, area.right + shift, top + icon + gap + line};
    const HGDIOBJ previous = SelectObject(dc, m_font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);

    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        const int inset = scaledToDpi(3, m_dpi);
        InflateRect(&area, -inset, -inset);
        DrawFocusRect(dc, &area);
    }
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
    default:
        // Enter and Esc arrive as IDOK and IDCANCEL: no button is default or cancel.
        break;
    }
}

LRESULT Form1::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        m_window = window;
        break;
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
        drawCommand1(item);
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
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        moveToSuggestedPlace(window, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_DESTROY:
        // The program lives as long as its main window.
        PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        m_window = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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
