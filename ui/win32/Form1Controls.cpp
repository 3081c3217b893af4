/*
 * Builds the main window's menu bar and controls, lays them out for a DPI, and does the drawing
 * the system would otherwise do for some of them. `create` must run before `applyDpi`, which
 * places the handles `create` stored and fills `font`. `drawStatus` later selects that font into
 * the status bar's device context. `showStatus` keeps the wrapped text in `statusText`, and the
 * owner-drawn status part makes the parent receive WM_DRAWITEM, which `handleDrawing` routes to
 * `drawStatus`, as it routes the icon button's item to `Command1.draw`. The check box gets its own
 * subclass that draws a focus mark around its client area.
 */
#include "ui/win32/Form1Controls.h"

#include "ui/command/FieldText.h"
#include "ui/layout/Form1Layout.h"
#include "ui/layout/LayoutStretch.h"
#include "ui/text/PhraseLines.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <shellapi.h>

#include <string>
#include <utility>

namespace echorift {
namespace {

// Character limit for the skip count field, applied with EM_SETLIMITTEXT in `create`.
constexpr int SkipLength = 4;
// Subclass id shared by the fields and the check box; they use different procedures, and
// SetWindowSubclass keys a subclass on the procedure and id together, so they do not collide.
constexpr UINT_PTR FieldSubclass = 1;

LRESULT CALLBACK checkBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_PAINT: {
        // A check box without a caption draws no focus mark of its own: it goes round the box.
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        // The UI state follows keyboard cues: while UISF_HIDEFOCUS is set, for example after
        // mouse-only use, no mark is drawn even with the focus.
        const auto uiState = SendMessageW(box, WM_QUERYUISTATE, 0, 0);
        if (GetFocus() == box && (uiState & UISF_HIDEFOCUS) == 0) {
            RECT mark{};
            GetClientRect(box, &mark);
            // The mark is drawn after the default paint, on a plain window DC, so it lands on top
            // of what the button drew.
            const HDC dc = GetDC(box);
            DrawFocusRect(dc, &mark);
            ReleaseDC(box, dc);
        }
        return result;
    }
    // Repainting the whole box makes the WM_PAINT case add or drop the mark; the message itself
    // still goes on to the default procedure below.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        InvalidateRect(box, nullptr, TRUE);
        break;
    // A subclass is removed at WM_NCDESTROY, the last message the box gets.
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, checkBoxProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

} // namespace

// Only `mnuFile` is kept; the Help popup belongs to the bar once appended, and the returned bar is
// left to the caller to attach.
HMENU Form1Controls::createMenuBar() {
    mnuFile = CreatePopupMenu();
    // Each `toWide` temporary lives to the end of its call, and AppendMenuW copies MF_STRING text,
    // so no buffer has to outlive these lines.
    AppendMenuW(mnuFile, MF_STRING, Form1Ids::mnuOpenOut, toWide(texts::OpenOutputItem).c_str());
    AppendMenuW(mnuFile, MF_STRING, Form1Ids::mnuContents, toWide(texts::ContentsItem).c_str());
    AppendMenuW(mnuFile, MF_STRING, Form1Ids::mnuBatch, toWide(texts::BatchItem).c_str());
    AppendMenuW(mnuFile, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(mnuFile, MF_STRING, Form1Ids::mnuEnd, toWide(texts::ExitItem).c_str());
    const HMENU mnuHelp = CreatePopupMenu();
    AppendMenuW(mnuHelp, MF_STRING, Form1Ids::mnuVer, toWide(texts::VersionItem).c_str());
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuFile),
                toWide(texts::FileMenu).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuHelp),
                toWide(texts::HelpMenu).c_str());
    return bar;
}

void Form1Controls::create(HWND parent, SUBCLASSPROC fieldProcedure, DWORD_PTR fieldData) {
    window = parent;
    // Created in tab order: Text1, Command3, Text2, Command2, Check1, Text3, Command1.
    const DWORD field = WS_TABSTOP | ES_AUTOHSCROLL;
    Text1 = createControl(window, L"EDIT", L"", field, Form1Ids::Text1, WS_EX_CLIENTEDGE);
    Command3 = createControl(window, L"BUTTON", toWide(texts::BrowseButton).c_str(),
                             WS_TABSTOP | BS_PUSHBUTTON, Form1Ids::Command3);
    Text2 = createControl(window, L"EDIT", L"", field, Form1Ids::Text2, WS_EX_CLIENTEDGE);
    Command2 = createControl(window, L"BUTTON", toWide(texts::BrowseButton).c_str(),
                             WS_TABSTOP | BS_PUSHBUTTON, Form1Ids::Command2);
    Check1 = createControl(window, L"BUTTON", L"", WS_TABSTOP | BS_AUTOCHECKBOX, Form1Ids::Check1);
    Text3 = createControl(window, L"EDIT", L"", field, Form1Ids::Text3, WS_EX_CLIENTEDGE);
    // Graphical: the program's icon above the caption.
    Command1.create(window, toWide(texts::ExtractButton), Form1Ids::Command1);
    Frame1 = createControl(window, L"STATIC", L"", SS_ETCHEDHORZ, Form1Ids::Frame1);
    Label1_0 =
        createControl(window, L"STATIC", toWide(texts::PackLabel).c_str(), 0, Form1Ids::Label1_0);
    Label1_2 =
        createControl(window, L"STATIC", toWide(texts::FolderLabel).c_str(), 0, Form1Ids::Label1_2);
    Label1_4 =
        createControl(window, L"STATIC", toWide(texts::SkipBefore).c_str(), 0, Form1Ids::Label1_4);
    Label1_3 =
        createControl(window, L"STATIC", toWide(texts::SkipAfter).c_str(), 0, Form1Ids::Label1_3);
    // Below the layout, which stays as it is; the window has a fixed size, so no size grip.
    StatusBar = createControl(window, STATUSCLASSNAMEW, L"", 0, Form1Ids::StatusBar);

    SendMessageW(Text1, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(Text2, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(Text3, EM_SETLIMITTEXT, SkipLength, 0);
    // The three edit fields share the caller's procedure, which receives `fieldData` as its
    // reference data.
    for (const HWND text : {Text1, Text2, Text3})
        SetWindowSubclass(text, fieldProcedure, FieldSubclass, fieldData);
    SetWindowSubclass(Check1, checkBoxProcedure, FieldSubclass, 0);
    // Only the path boxes take dropped file lists.
    DragAcceptFiles(Text1, TRUE);
    DragAcceptFiles(Text2, TRUE);

    // The tooltip window is owned by the main window. TTF_IDISHWND makes `uId` the control's
    // handle, and TTF_SUBCLASS lets the tooltip watch that control's mouse messages itself.
    toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    const std::pair<HWND, std::u16string_view> tips[] = {
        {Command3, texts::BrowsePackTip},
        {Command2, texts::BrowseFolderTip},
        {Check1, texts::SkipCheckTip},
        {Command1.window(), texts::ExtractTip},
    };
    for (const auto& [control, tip] : tips) {
        std::wstring text = toWide(tip);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        // TTM_ADDTOOLW copies the text, so `text` may die at the end of the loop body.
        tool.lpszText = text.data();
        SendMessageW(toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Form1Controls::applyDpi(UINT dpi) {
    // The new font comes first, because every measurement below is taken with it.
    font = userInterfaceFont(dpi);
    Command1.applyDpi(dpi);
    const HFONT handle = font.get();
    const int line = lineHeight(handle);
    const auto scaled = [dpi](int pixels) { return scaledToDpi(pixels, dpi); };
    const auto width = [handle](std::u16string_view text) {
        return textWidth(handle, toWide(text));
    };

    // The layout was made for a smaller Japanese font than most systems' own: where the
    // font in use needs more room, the whole layout grows by the same factor, so that nothing
    // is clipped and nothing overlaps.
    const int buttonMargin = scaled(8);
    // Each pair sets what a caption needs in the current font, with a margin for button frames,
    // against the room the layout gives it at this DPI.
    const LengthNeed across[] = {
        {width(texts::PackLabel), scaled(Form1Layout::Label1_0.width)},
        {width(texts::FolderLabel), scaled(Form1Layout::Label1_2.width)},
        {width(texts::SkipBefore), scaled(Form1Layout::Label1_4.width)},
        {width(texts::SkipAfter), scaled(Form1Layout::Label1_3.width)},
        {width(texts::BrowseButton) + buttonMargin, scaled(Form1Layout::Command3.width)},
        {width(texts::ExtractButton) + buttonMargin, scaled(Form1Layout::Command1.width)},
    };
    // An edit box's height needs the line plus its client edge on both sides, with two more scaled
    // pixels of slack.
    const int fieldBorders = 2 * GetSystemMetricsForDpi(SM_CYEDGE, dpi) + scaled(2);
    const LengthNeed down[] = {
        {line, scaled(Form1Layout::Label1_0.height)},
        {line + fieldBorders, scaled(Form1Layout::Text1.height)},
        {line + scaled(4), scaled(Form1Layout::Command3.height)},
        {IconButton::neededHeight(line, dpi), scaled(Form1Layout::Command1.height)},
    };
    // Width and height get separate factors, so a wide font need not make the window taller.
    const LayoutStretch stretch{stretchFactor(across), stretchFactor(down)};
    const auto place = [dpi, stretch](HWND control, const PixelBox& box) {
        placeControl(control, stretchedBox(atDpi(box, dpi), stretch));
    };
    place(Label1_0, Form1Layout::Label1_0);
    place(Command3, Form1Layout::Command3);
    place(Text1, Form1Layout::Text1);
    place(Label1_2, Form1Layout::Label1_2);
    place(Command2, Form1Layout::Command2);
    place(Text2, Form1Layout::Text2);
    place(Check1, Form1Layout::Check1);
    place(Label1_4, Form1Layout::Label1_4);
    place(Text3, Form1Layout::Text3);
    place(Label1_3, Form1Layout::Label1_3);
    place(Command1.window(), Form1Layout::Command1);
    // The etched rule keeps its thickness.
    const PixelBox rule = stretchedBox(atDpi(Form1Layout::Frame1, dpi), stretch);
    // Only its position and width are stretched; the height is just DPI-scaled.
    SetWindowPos(Frame1, nullptr, rule.left, rule.top, rule.width,
                 scaled(Form1Layout::Frame1.height), SWP_NOZORDER | SWP_NOACTIVATE);

    for (const HWND control : {Text1, Text2, Text3, Command1.window(), Command2, Command3, Check1,
                               Label1_0, Label1_2, Label1_3, Label1_4, StatusBar})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
    SendMessageW(toolTips, WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
    // The client area is the stretched layout rectangle, before the status bar is added below it.
    const PixelBox client = stretchedBox(
        atDpi({0, 0, Form1Layout::ClientWidth, Form1Layout::ClientHeight}, dpi), stretch);
    // The status bar takes two lines of its font, so that a long status wraps rather than being
    // cut, and lies at the bottom once told the size.
    SendMessageW(StatusBar, SB_SETMINHEIGHT, static_cast<WPARAM>(2 * line), 0);
    // The first WM_SIZE lets the bar take its new two-line height so it can be measured. The
    // window then grows by that height, for example a 300-pixel layout and a 40-pixel bar give a
    // 340-pixel client area. The second WM_SIZE moves the bar to the new bottom edge.
    SendMessageW(StatusBar, WM_SIZE, 0, 0);
    RECT status{};
    GetWindowRect(StatusBar, &status);
    sizeForClient(window, client.width, client.height + (status.bottom - status.top));
    SendMessageW(StatusBar, WM_SIZE, 0, 0);
}

void Form1Controls::showStatus(std::wstring text) {
    // The text is kept in a member: the owner-draw call passes only its pointer, and `drawStatus`
    // reads `statusText` whenever the bar repaints.
    statusText = toWide(brokenAtPhrases(toU16(text), StatusLineColumns));
    // Drawn by the window, which wraps it: a status bar's own text keeps to one line.
    SendMessageW(StatusBar, SB_SETTEXTW, SBT_OWNERDRAW,
                 reinterpret_cast<LPARAM>(statusText.c_str()));
}

void Form1Controls::drawStatus(const DRAWITEMSTRUCT& item) const {
    RECT box = item.rcItem;
    // Two pixels are kept clear at each side so the text does not touch the part's edge.
    InflateRect(&box, -2, 0);
    const HGDIOBJ previous = SelectObject(item.hDC, font.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(item.hDC, statusText.c_str(), -1, &box,
              DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    // The previous font goes back into the DC, which belongs to the status bar.
    SelectObject(item.hDC, previous);
}

// Returns nothing for any message it does not take, so the caller goes on to its own handling or
// the default procedure.
std::optional<LRESULT> Form1Controls::handleDrawing(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<UINT>(Form1Ids::StatusBar)) {
            drawStatus(item);
            return TRUE;
        }
        // Any other owner-drawn item is left to the caller.
        if (item.CtlID != static_cast<UINT>(Form1Ids::Command1))
            break;
        Command1.draw(item);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        // Only the four captions are see-through; the rule and other static controls keep the
        // default colouring.
        if (control != Label1_0 && control != Label1_2 && control != Label1_3 &&
            control != Label1_4)
            break;
        // Labels draw their letters only: where a label's box reaches over a field's border,
        // the border stays whole.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // A null brush leaves the background unpainted, and the transparent mode keeps the letters
        // from filling their own cells.
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
        break;
    }
    return std::nullopt;
}

} // namespace echorift
