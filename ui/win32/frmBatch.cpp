/*
 * Builds the batch window's Win32 side and carries out the BatchView calls through which
 * BatchWindowLogic reads and sets its controls: the pack list, the folder and skip fields, the
 * check boxes, the buttons and the progress bar. The constructor creates the window, then the
 * controls, applies the DPI and centres the window. Only then does it hand the given packs to
 * m_logic.load, once every control the view's calls touch exists. Button clicks, field edits, list
 * changes, dropped files and the wake message posted by the batch's threads all end in m_logic,
 * which decides what each does. applyDpi sets the fonts and the state column's width, and layOut
 * then splits the client area from the bottom up.
 */
#include "ui/win32/frmBatch.h"

#include "ui/command/FieldText.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

namespace echorift {
namespace {

// Sizes in pixels at 96 dots per inch.
constexpr int ClientWidth = 640;
constexpr int ClientHeight = 440;
// The smallest client size, scaled to the current DPI and enforced through WM_GETMINMAXINFO.
constexpr int MinimumClientWidth = 480;
constexpr int MinimumClientHeight = 300;
constexpr int Margin = 8;
constexpr int Gap = 6;
// The skip field's character limit; with ES_NUMBER it accepts counts from 0 to 9999.
constexpr int SkipLength = 4;
// The progress bar's range. showProgress maps a fraction from 0 to 1 onto it with truncation, so
// 0.4567 becomes position 456.
constexpr int BarSteps = 1000;
/// Posted by the batch's threads: the rows are to be shown anew.
constexpr UINT WakeMessage = WM_APP + 1;

} // namespace

frmBatch::frmBatch(HWND owner, const std::vector<std::wstring>& packs,
                   std::wstring_view outputFolder, FileSystem& fileSystem)
    : m_owner(owner), m_logic(*this, toU16(initialOutputFolder()), fileSystem) {
    // The object pointer passed last to CreateWindowExW pairs the window with this instance for
    // forwardToObject.
    registerWindowClass(ClassName, forwardToObject<frmBatch>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The result is not stored here, yet m_window is read on the next lines, so it is filled
    // during creation through that pointer. The size is 0 by 0 until applyDpi sets the client size
    // for the window's DPI, and only then is the window centred.
    CreateWindowExW(WS_EX_ACCEPTFILES, ClassName, toWide(texts::BatchTitle).c_str(),
                    (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    // Copied once, as the field's rule says; wake posts to this copy and never reads m_window.
    m_wakeTarget = m_window;
    createControls();
    SetWindowTextW(m_txtOutput, std::wstring(outputFolder).c_str());
    // The skip count starts at zero, whether or not the skip box is checked.
    SetWindowTextW(m_txtSkip, L"0");
    applyDpi(GetDpiForWindow(m_window));
    centreOnScreen(m_window);
    // The logic works in UTF-16 strings, so each given path is converted before load.
    std::vector<std::u16string> given;
    for (const std::wstring& pack : packs)
        given.push_back(toU16(pack));
    m_logic.load(given);
}

frmBatch::~frmBatch() {
    unload();
}

void frmBatch::createControls() {
    // Helpers for the two plain kinds of control, whose captions come from the UTF-16 text tables.
    const auto button = [this](std::u16string_view text, int id) {
        return createControl(m_window, L"BUTTON", toWide(text).c_str(), WS_TABSTOP | BS_PUSHBUTTON,
                             id);
    };
    const auto label = [this](std::u16string_view text, int id) {
        return createControl(m_window, L"STATIC", toWide(text).c_str(), SS_CENTERIMAGE, id);
    };
    // Created in tab order.
    m_lstPacks =
        createControl(m_window, WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                      lstPacks, WS_EX_CLIENTEDGE);
    // Full-row selection lets a click on the state column select the pack, and double buffering
    // keeps the rows from flickering while showProgress rewrites them.
    SendMessageW(m_lstPacks, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Column 0 holds the pack's path and column 1 its state. applyDpi sizes the state column, and
    // layOut gives the path column the rest.
    int column = 0;
    for (const std::u16string_view title : {texts::PackColumn, texts::StateColumn}) {
        std::wstring text = toWide(title);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_SUBITEM;
        header.pszText = text.data();
        header.iSubItem = column;
        SendMessageW(m_lstPacks, LVM_INSERTCOLUMNW, column++, reinterpret_cast<LPARAM>(&header));
    }
    m_cmdAdd = button(texts::AddPackButton, cmdAdd);
    m_cmdAddFolder = button(texts::AddFolderButton, cmdAddFolder);
    m_chkSubfolders = createControl(m_window, L"BUTTON", toWide(texts::SubfoldersCheck).c_str(),
                                    WS_TABSTOP | BS_AUTOCHECKBOX, chkSubfolders);
    m_cmdRemove = button(texts::RemovePackButton, cmdRemove);
    m_lblOutput = label(texts::FolderLabel, lblOutput);
    m_txtOutput = createControl(m_window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, txtOutput,
                                WS_EX_CLIENTEDGE);
    m_cmdBrowse = button(texts::BrowseButton, cmdBrowse);
    m_chkSkip = createControl(m_window, L"BUTTON", L"", WS_TABSTOP | BS_AUTOCHECKBOX, chkSkip);
    m_lblSkipBefore = label(texts::SkipBefore, lblSkipBefore);
    m_txtSkip = createControl(m_window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER,
                              txtSkip, WS_EX_CLIENTEDGE);
    m_lblSkipAfter = label(texts::SkipAfter, lblSkipAfter);
    m_barBatch = createControl(m_window, PROGRESS_CLASSW, L"", PBS_SMOOTH, barBatch);
    m_cmdOpenOut = button(texts::OpenOutputButton, cmdOpenOut);
    m_cmdExtract = button(texts::ExtractButton, cmdExtract);
    m_cmdAbort = button(texts::AbortButton, cmdAbort);
    // Paths longer than PathFieldLength can't be typed; packPaths reads the rows through a buffer
    // of the same length plus one.
    SendMessageW(m_txtOutput, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(m_txtSkip, EM_SETLIMITTEXT, SkipLength, 0);
    SendMessageW(m_barBatch, PBM_SETRANGE32, 0, BarSteps);
}

// Runs once at construction and again whenever handleCommonMessage reports a new DPI. It rebuilds
// the font, gives it to every control, resets the client size to the default scaled to the DPI,
// and lays the controls out again.
void frmBatch::applyDpi(UINT dpi) {
    m_dpi = dpi;
    m_font = userInterfaceFont(dpi);
    const HFONT font = m_font.get();
    for (const HWND control : {m_lstPacks, m_cmdAdd, m_cmdAddFolder, m_chkSubfolders, m_cmdRemove,
                               m_lblOutput, m_txtOutput, m_cmdBrowse, m_chkSkip, m_lblSkipBefore,
                               m_txtSkip, m_lblSkipAfter, m_cmdOpenOut, m_cmdExtract, m_cmdAbort})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The state column holds a failure's message; the pack's path takes the rest.
    SendMessageW(m_lstPacks, LVM_SETCOLUMNWIDTH, 1,
                 textWidth(font, L"失敗: ファイルアクセスエラーです。") + scaledToDpi(16, dpi));
    sizeForClient(m_window, scaledToDpi(ClientWidth, dpi), scaledToDpi(ClientHeight, dpi));
    layOut();
}

// Places every control from the client size. For example, at 96 DPI with a 440-pixel client and a
// 15-pixel line, rows are max(25, 25) = 25 high: runTop 407, barTop 385, skipTop 354, folderTop
// 323, listButtonsTop 292, and the list is 292 - 6 - 8 = 278 high.
void frmBatch::layOut() {
    RECT client{};
    GetClientRect(m_window, &client);
    const HFONT font = m_font.get();
    const int margin = scaledToDpi(Margin, m_dpi);
    const int gap = scaledToDpi(Gap, m_dpi);
    const int line = lineHeight(font);
    const int rowHeight = std::max(scaledToDpi(25, m_dpi), line + scaledToDpi(10, m_dpi));
    // An edit field is one text line plus its two sunken edges and 4 pixels, for example 15 + 4 +
    // 4 = 23 at 96 DPI, and fieldOffset centres it in its row.
    const int fieldHeight =
        line + 2 * GetSystemMetricsForDpi(SM_CYEDGE, m_dpi) + scaledToDpi(4, m_dpi);
    const int width = client.right - 2 * margin;
    const auto labelWidth = [&](HWND label) {
        return textWidth(font, windowText(label)) + scaledToDpi(4, m_dpi);
    };
    const auto buttonWidth = [&](HWND button) {
        return echorift::buttonWidth(button, font, m_dpi);
    };

    // From the bottom up: the run's buttons, the bar, the skip option, the folder, the list's
    // buttons; the list takes what is left.
    const int runTop = client.bottom - margin - rowHeight;
    const int barHeight = std::max(scaledToDpi(16, m_dpi), line);
    const int barTop = runTop - gap - barHeight;
    const int skipTop = barTop - gap - rowHeight;
    const int folderTop = skipTop - gap - rowHeight;
    const int listButtonsTop = folderTop - gap - rowHeight;
    // With a row 25 high and a field 23 high, the field sits 1 pixel below the row's top.
    const int fieldOffset = (rowHeight - fieldHeight) / 2;

    // All the moves are applied together at EndDeferWindowPos. Once a DeferWindowPos call fails,
    // moves becomes null and every later move is skipped.
    HDWP moves = BeginDeferWindowPos(17);
    const auto move = [&moves](HWND control, int left, int top, int w, int h) {
        // Negative sizes, from a client smaller than the controls need, are clamped to zero.
        if (moves != nullptr)
            moves = DeferWindowPos(moves, control, nullptr, left, top, std::max(w, 0),
                                   std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    move(m_lstPacks, margin, margin, width, listButtonsTop - gap - margin);
    int left = margin;
    // The width of a check box's square: the system's check mark plus 4 scaled pixels. The
    // subfolders box adds its caption's width, while the skip box gets only this width.
    const int box = GetSystemMetricsForDpi(SM_CXMENUCHECK, m_dpi) + scaledToDpi(4, m_dpi);
    // These go left to right from the margin, one gap apart; the check box is sized by its
    // caption, the buttons by their text.
    for (const HWND control : {m_cmdAdd, m_cmdAddFolder, m_chkSubfolders, m_cmdRemove}) {
        const int controlWidth =
            control == m_chkSubfolders ? box + labelWidth(control) : buttonWidth(control);
        move(control, left, listButtonsTop, controlWidth, rowHeight);
        left += controlWidth + gap;
    }
    const int browse = buttonWidth(m_cmdBrowse);
    const int folderLabel = labelWidth(m_lblOutput);
    move(m_lblOutput, margin, folderTop, folderLabel, rowHeight);
    // The field fills what the caption and the browse button leave; for example, a width of 624
    // with a 40-pixel caption and a 75-pixel button gives 624 - 40 - 75 - 12 = 497.
    move(m_txtOutput, margin + folderLabel + gap, folderTop + fieldOffset,
         width - folderLabel - browse - 2 * gap, fieldHeight);
    move(m_cmdBrowse, client.right - margin - browse, folderTop, browse, rowHeight);
    left = margin;
    // The skip box, its before-caption, the count field and the after-caption follow each other
    // with no gap, apart from 2 scaled pixels before the after-caption.
    move(m_chkSkip, left, skipTop, box, rowHeight);
    left += box;
    move(m_lblSkipBefore, left, skipTop, labelWidth(m_lblSkipBefore), rowHeight);
    left += labelWidth(m_lblSkipBefore);
    // Wide enough for five zeros plus 8 scaled pixels, one digit more than SkipLength lets the
    // user type.
    const int skipWidth = textWidth(font, L"00000") + scaledToDpi(8, m_dpi);
    move(m_txtSkip, left, skipTop + fieldOffset, skipWidth, fieldHeight);
    left += skipWidth + scaledToDpi(2, m_dpi);
    move(m_lblSkipAfter, left, skipTop, labelWidth(m_lblSkipAfter), rowHeight);
    move(m_barBatch, margin, barTop, width, barHeight);
    // Open output sits at the left edge. Abort is aligned to the right, and Extract stands one gap
    // to its left.
    move(m_cmdOpenOut, margin, runTop, buttonWidth(m_cmdOpenOut), rowHeight);
    const int abort = buttonWidth(m_cmdAbort);
    const int extract = buttonWidth(m_cmdExtract);
    move(m_cmdAbort, client.right - margin - abort, runTop, abort, rowHeight);
    move(m_cmdExtract, client.right - margin - abort - gap - extract, runTop, extract, rowHeight);
    if (moves != nullptr)
        EndDeferWindowPos(moves);

    // The room inside the list's sunken edges, less a vertical scroll bar, so that the columns fit
    // without a horizontal scroll bar even once the rows overflow.
    const int inside = width - 2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi) -
                       GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    const int state = static_cast<int>(SendMessageW(m_lstPacks, LVM_GETCOLUMNWIDTH, 1, 0));
    // The path column takes what the state column leaves, but never less than 120 scaled pixels.
    SendMessageW(m_lstPacks, LVM_SETCOLUMNWIDTH, 0,
                 std::max(inside - state, scaledToDpi(120, m_dpi)));
}

void frmBatch::showModal() {
    echorift::showModal(m_window, m_owner, m_lstPacks);
}

// Maps the logic's input names onto the controls. Abort, and any value not listed in the switch,
// yields the abort button.
HWND frmBatch::control(BatchInput which) const {
    switch (which) {
    case BatchInput::List:
        return m_lstPacks;
    case BatchInput::Add:
        return m_cmdAdd;
    case BatchInput::AddFolder:
        return m_cmdAddFolder;
    case BatchInput::Subfolders:
        return m_chkSubfolders;
    case BatchInput::Remove:
        return m_cmdRemove;
    case BatchInput::OutputFolder:
        return m_txtOutput;
    case BatchInput::Browse:
        return m_cmdBrowse;
    case BatchInput::SkipCheck:
        return m_chkSkip;
    case BatchInput::SkipCount:
        return m_txtSkip;
    case BatchInput::OpenOutput:
        return m_cmdOpenOut;
    case BatchInput::Extract:
        return m_cmdExtract;
    case BatchInput::Abort:
        break;
    }
    return m_cmdAbort;
}

// Reads column 0 of every row into a buffer one longer than PathFieldLength, then trims it to the
// length the list view returns.
std::vector<std::u16string> frmBatch::packPaths() const {
    std::vector<std::u16string> paths;
    const auto count = static_cast<int>(SendMessageW(m_lstPacks, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::wstring text(PathFieldLength + 1, L'\0');
        LVITEMW item{};
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        text.resize(static_cast<std::size_t>(
            SendMessageW(m_lstPacks, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item))));
        paths.push_back(toU16(text));
    }
    return paths;
}

// Each pack is inserted at the current row count, so it lands after the existing rows. Only the
// path is set; the state column starts empty.
void frmBatch::appendPacks(const std::vector<std::u16string>& packs) {
    for (const std::u16string& pack : packs) {
        std::wstring text = toWide(pack);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(SendMessageW(m_lstPacks, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = text.data();
        SendMessageW(m_lstPacks, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// With no rows, row starts at -1 and the loop does nothing.
void frmBatch::removeSelectedPacks() {
    // From the last, so that the rows still to go keep their numbers.
    for (auto row = SendMessageW(m_lstPacks, LVM_GETITEMCOUNT, 0, 0) - 1; row >= 0; --row)
        if (SendMessageW(m_lstPacks, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0)
            SendMessageW(m_lstPacks, LVM_DELETEITEM, row, 0);
}

bool frmBatch::anyPackSelected() const {
    return SendMessageW(m_lstPacks, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
}

// First clears the selection and focus from every row, since index -1 addresses all of them and
// state is still 0. Then it selects and focuses only `row` and scrolls it into view.
void frmBatch::selectPack(std::size_t row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_lstPacks, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_lstPacks, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(m_lstPacks, LVM_ENSUREVISIBLE, row, FALSE);
}

// Entry i of rowStates becomes column 1 of list row i. The bar is then set from the fraction,
// truncated to whole steps.
void frmBatch::showProgress(const std::vector<std::u16string>& rowStates, double fraction) {
    for (std::size_t row = 0; row < rowStates.size(); ++row) {
        std::wstring text = toWide(rowStates[row]);
        LVITEMW item{};
        item.iSubItem = 1;
        item.pszText = text.data();
        SendMessageW(m_lstPacks, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(m_barBatch, PBM_SETPOS, static_cast<WPARAM>(fraction * BarSteps), 0);
}

std::u16string frmBatch::outputFolderText() const {
    return toU16(windowText(m_txtOutput));
}

void frmBatch::setOutputFolderText(std::u16string_view text) {
    SetWindowTextW(m_txtOutput, toWide(text).c_str());
}

bool frmBatch::subfoldersChecked() const {
    return SendMessageW(m_chkSubfolders, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool frmBatch::skipChecked() const {
    return SendMessageW(m_chkSkip, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::u16string frmBatch::skipText() const {
    return toU16(windowText(m_txtSkip));
}

void frmBatch::enable(BatchInput which, bool enabled) {
    EnableWindow(control(which), enabled ? TRUE : FALSE);
}

void frmBatch::focus(BatchInput which) {
    SetFocus(control(which));
}

void frmBatch::setAbortCaption(std::u16string_view caption) {
    SetWindowTextW(m_cmdAbort, toWide(caption).c_str());
}

MessageAnswer frmBatch::showMessage(MessageKind kind, std::u16string_view text) {
    return dialogs().showMessage(m_window, kind, toWide(text));
}

std::u16string frmBatch::chooseFolder(std::u16string_view title) {
    return toU16(dialogs().chooseFolder(m_window, toWide(title)));
}

std::u16string frmBatch::chooseOpenFile(const OpenFileRequest& request) {
    return toU16(dialogs().chooseOpenFile(m_window, request));
}

void frmBatch::openFolder(const std::u16string& folder) {
    dialogs().openUrl(toWide(folder));
}

// Only posts the message, so the batch's threads may call it. The logic's update runs later on the
// window's thread, when WakeMessage arrives in handleMessage.
void frmBatch::wake() {
    PostMessageW(m_wakeTarget, WakeMessage, 0, 0);
}

void frmBatch::unload() {
    closeModal(m_window, m_owner);
}

// Routes button clicks and field notifications to the logic's handlers; `code` is the notification
// code and matters only for the output field.
void frmBatch::onCommand(int id, int code) {
    switch (id) {
    case cmdAdd:
        m_logic.addClicked();
        break;
    case cmdAddFolder:
        m_logic.addFolderClicked();
        break;
    case cmdRemove:
        m_logic.removeClicked();
        break;
    case cmdBrowse:
        m_logic.browseClicked();
        break;
    case cmdExtract:
        m_logic.extractClicked();
        break;
    case cmdAbort:
        m_logic.abortClicked();
        break;
    case cmdOpenOut:
        m_logic.openOutputClicked();
        break;
    case chkSkip:
        m_logic.skipClicked();
        break;
    case txtOutput:
        // Only text changes reach the logic; the field's other notifications, such as focus
        // changes, are dropped.
        if (code == EN_CHANGE)
            m_logic.selectionOrFolderChanged();
        break;
    case IDOK: // Enter presses the focused button, the skip box's too
        clickFocusedButton({m_cmdAdd, m_cmdAddFolder, m_chkSubfolders, m_cmdRemove, m_cmdBrowse,
                            m_chkSkip, m_cmdOpenOut, m_cmdExtract, m_cmdAbort});
        break;
    case IDCANCEL: // Esc closes the window, as the close box does, once no batch runs
        if (m_logic.mayClose())
            unload();
        break;
    default:
        break;
    }
}

LRESULT frmBatch::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // wParam carries the control's identifier in its low word and the notification code in its
        // high word.
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WakeMessage:
        // Runs on the window's thread, so the logic can touch the controls here after a batch
        // thread's wake.
        m_logic.update();
        return 0;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Any row change, selection included, goes to the same handler as an edit of the output
        // folder.
        if (header.hwndFrom == m_lstPacks && header.code == LVN_ITEMCHANGED)
            m_logic.selectionOrFolderChanged();
        return 0;
    }
    case WM_DROPFILES: {
        // The paths are copied out before DragFinish frees the drop's data, so the logic receives
        // only plain strings.
        const auto Data = reinterpret_cast<HDROP>(wParam);
        std::vector<std::u16string> paths;
        for (const std::wstring& path : droppedPaths(Data))
            paths.push_back(toU16(path));
        DragFinish(Data);
        m_logic.dropped(paths);
        return 0;
    }
    case WM_SIZE:
        // A WM_SIZE that comes before createControls finds no list and skips the layout.
        if (m_lstPacks != nullptr)
            layOut();
        return 0;
    case WM_GETMINMAXINFO:
        // The minimum size scales with the DPI the window last received.
        limitTrackSize(window, lParam, scaledToDpi(MinimumClientWidth, m_dpi),
                       scaledToDpi(MinimumClientHeight, m_dpi), false, m_dpi);
        return 0;
    case WM_CLOSE:
        // The batch is ended by its abort button, not by the close box.
        if (m_logic.mayClose())
            unload();
        return 0;
    default:
        break;
    }
    // Every other message, DPI changes included, goes to the shared handler, which calls applyDpi
    // through the lambda with the new DPI.
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

} // namespace echorift
