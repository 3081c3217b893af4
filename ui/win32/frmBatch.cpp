#include "ui/win32/frmBatch.h"

#include "ui/batch/BatchRows.h"
#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Module1.h"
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
constexpr int MinimumClientWidth = 480;
constexpr int MinimumClientHeight = 300;
constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int SkipLength = 4;
constexpr int BarSteps = 1000;
/// Posted by the batch's threads: the rows are to be shown anew.
constexpr UINT WakeMessage = WM_APP + 1;

std::wstring currentDirectory() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

} // namespace

frmBatch::frmBatch(HWND owner, const std::vector<std::wstring>& packs,
                   std::wstring_view outputFolder, FileSystem& fileSystem)
    : m_owner(owner), m_defaultFolder(initialOutputFolder()), m_command(*this, fileSystem) {
    registerWindowClass(ClassName, forwardToObject<frmBatch>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CreateWindowExW(WS_EX_ACCEPTFILES, ClassName, toWide(texts::BatchTitle).c_str(),
                    (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
    m_wakeTarget = m_window;
    createControls();
    SetWindowTextW(m_txtOutput, std::wstring(outputFolder).c_str());
    SetWindowTextW(m_txtSkip, L"0");
    applyDpi(GetDpiForWindow(m_window));
    centreOnScreen(m_window);
    addPacks(packs);
    setRunning(false);
}

frmBatch::~frmBatch() {
    unload();
}

void frmBatch::createControls() {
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
    SendMessageW(m_lstPacks, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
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
    SendMessageW(m_txtOutput, EM_SETLIMITTEXT, PathFieldLength, 0);
    SendMessageW(m_txtSkip, EM_SETLIMITTEXT, SkipLength, 0);
    SendMessageW(m_barBatch, PBM_SETRANGE32, 0, BarSteps);
}

void frmBatch::applyDpi(UINT dpi) {
    m_dpi = dpi;
    m_font = userInterfaceFont(dpi);
    const HFONT font = m_font.get();
    for (const HWND control : {m_lstPacks, m_cmdAdd, m_cmdAddFolder, m_cmdRemove, m_lblOutput,
                               m_txtOutput, m_cmdBrowse, m_chkSkip, m_lblSkipBefore, m_txtSkip,
                               m_lblSkipAfter, m_cmdOpenOut, m_cmdExtract, m_cmdAbort})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The state column holds a failure's message; the pack's path takes the rest.
    SendMessageW(m_lstPacks, LVM_SETCOLUMNWIDTH, 1,
                 textWidth(font, L"失敗: ファイルアクセスエラーです。") + scaledToDpi(16, dpi));
    sizeForClient(m_window, scaledToDpi(ClientWidth, dpi), scaledToDpi(ClientHeight, dpi));
    layOut();
}

int frmBatch::buttonWidth(HWND button) const {
    return std::max(scaledToDpi(80, m_dpi),
                    textWidth(m_font.get(), windowText(button)) + scaledToDpi(24, m_dpi));
}

void frmBatch::layOut() {
    RECT client{};
    GetClientRect(m_window, &client);
    const HFONT font = m_font.get();
    const int margin = scaledToDpi(Margin, m_dpi);
    const int gap = scaledToDpi(Gap, m_dpi);
    const int line = lineHeight(font);
    const int rowHeight = std::max(scaledToDpi(25, m_dpi), line + scaledToDpi(10, m_dpi));
    const int fieldHeight =
        line + 2 * GetSystemMetricsForDpi(SM_CYEDGE, m_dpi) + scaledToDpi(4, m_dpi);
    const int width = client.right - 2 * margin;
    const auto labelWidth = [&](HWND label) {
        return textWidth(font, windowText(label)) + scaledToDpi(4, m_dpi);
    };

    // From the bottom up: the run's buttons, the bar, the skip option, the folder, the list's
    // buttons; the list takes what is left.
    const int runTop = client.bottom - margin - rowHeight;
    const int barHeight = std::max(scaledToDpi(16, m_dpi), line);
    const int barTop = runTop - gap - barHeight;
    const int skipTop = barTop - gap - rowHeight;
    const int folderTop = skipTop - gap - rowHeight;
    const int listButtonsTop = folderTop - gap - rowHeight;
    const int fieldOffset = (rowHeight - fieldHeight) / 2;

    HDWP moves = BeginDeferWindowPos(16);
    const auto move = [&moves](HWND control, int left, int top, int w, int h) {
        if (moves != nullptr)
            moves = DeferWindowPos(moves, control, nullptr, left, top, std::max(w, 0),
                                   std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    move(m_lstPacks, margin, margin, width, listButtonsTop - gap - margin);
    int left = margin;
    for (const HWND button : {m_cmdAdd, m_cmdAddFolder, m_cmdRemove}) {
        move(button, left, listButtonsTop, buttonWidth(button), rowHeight);
        left += buttonWidth(button) + gap;
    }
    const int browse = buttonWidth(m_cmdBrowse);
    const int folderLabel = labelWidth(m_lblOutput);
    move(m_lblOutput, margin, folderTop, folderLabel, rowHeight);
    move(m_txtOutput, margin + folderLabel + gap, folderTop + fieldOffset,
         width - folderLabel - browse - 2 * gap, fieldHeight);
    move(m_cmdBrowse, client.right - margin - browse, folderTop, browse, rowHeight);
    const int box = GetSystemMetricsForDpi(SM_CXMENUCHECK, m_dpi) + scaledToDpi(4, m_dpi);
    left = margin;
    move(m_chkSkip, left, skipTop, box, rowHeight);
    left += box;
    move(m_lblSkipBefore, left, skipTop, labelWidth(m_lblSkipBefore), rowHeight);
    left += labelWidth(m_lblSkipBefore);
    const int skipWidth = textWidth(font, L"00000") + scaledToDpi(8, m_dpi);
    move(m_txtSkip, left, skipTop + fieldOffset, skipWidth, fieldHeight);
    left += skipWidth + scaledToDpi(2, m_dpi);
    move(m_lblSkipAfter, left, skipTop, labelWidth(m_lblSkipAfter), rowHeight);
    move(m_barBatch, margin, barTop, width, barHeight);
    move(m_cmdOpenOut, margin, runTop, buttonWidth(m_cmdOpenOut), rowHeight);
    const int abort = buttonWidth(m_cmdAbort);
    const int extract = buttonWidth(m_cmdExtract);
    move(m_cmdAbort, client.right - margin - abort, runTop, abort, rowHeight);
    move(m_cmdExtract, client.right - margin - abort - gap - extract, runTop, extract, rowHeight);
    if (moves != nullptr)
        EndDeferWindowPos(moves);

    const int inside = width - 2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi) -
                       GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    const int state = static_cast<int>(SendMessageW(m_lstPacks, LVM_GETCOLUMNWIDTH, 1, 0));
    SendMessageW(m_lstPacks, LVM_SETCOLUMNWIDTH, 0,
                 std::max(inside - state, scaledToDpi(120, m_dpi)));
}

void frmBatch::showModal() {
    if (m_owner != nullptr)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_lstPacks);
    runMessageLoop(m_window);
}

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

std::u16string frmBatch::outputFolder() const {
    return trimSpaces(toU16(windowText(m_txtOutput)));
}

std::u16string frmBatch::defaultOutputFolder() const {
    return toU16(m_defaultFolder);
}

MessageAnswer frmBatch::showMessage(MessageKind kind, std::u16string_view text) {
    return dialogs().showMessage(m_window, kind, toWide(text));
}

void frmBatch::focusOutputFolder() {
    SetFocus(m_txtOutput);
}

void frmBatch::focusPack(std::optional<std::size_t> row) {
    SetFocus(m_lstPacks);
    if (!row)
        return;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_lstPacks, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_lstPacks, LVM_SETITEMSTATE, *row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(m_lstPacks, LVM_ENSUREVISIBLE, *row, FALSE);
}

void frmBatch::setRunning(bool running) {
    // The button that takes the focus is enabled first, and has it before the focus's control
    // greys out, as in a dialog.
    const HWND focus = running ? m_cmdAbort : m_cmdExtract;
    SetWindowTextW(m_cmdAbort, toWide(texts::AbortButton).c_str());
    EnableWindow(focus, TRUE);
    SetFocus(focus);
    for (const HWND input :
         {m_cmdAdd, m_cmdAddFolder, m_txtOutput, m_cmdBrowse, m_chkSkip, m_cmdExtract})
        EnableWindow(input, !running);
    EnableWindow(m_txtSkip, !running && SendMessageW(m_chkSkip, BM_GETCHECK, 0, 0) == BST_CHECKED);
    EnableWindow(m_cmdAbort, running);
    updateButtons();
}

void frmBatch::showAborting() {
    SetFocus(m_lstPacks);
    SetWindowTextW(m_cmdAbort, toWide(texts::AbortingButton).c_str());
    EnableWindow(m_cmdAbort, FALSE);
}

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

void frmBatch::wake() {
    PostMessageW(m_wakeTarget, WakeMessage, 0, 0);
}

void frmBatch::addPacks(const std::vector<std::wstring>& paths) {
    std::vector<std::u16string> given;
    for (const std::wstring& path : paths)
        given.push_back(toU16(path));
    for (const std::u16string& pack : packsToAdd(packPaths(), given)) {
        std::wstring text = toWide(pack);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(SendMessageW(m_lstPacks, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = text.data();
        SendMessageW(m_lstPacks, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    updateButtons();
}

void frmBatch::cmdAdd_Click() {
    const std::wstring path =
        Module1::ShowOpenFileDialog(m_window, packFileRequest({}).filters, currentDirectory());
    if (!path.empty())
        addPacks({path});
}

void frmBatch::cmdAddFolder_Click() {
    const std::wstring folder = dialogs().chooseFolder(m_window, toWide(texts::FolderTitle));
    if (!folder.empty())
        addPacks({folder});
}

void frmBatch::cmdRemove_Click() {
    // From the last, so that the rows still to go keep their numbers.
    for (auto row = SendMessageW(m_lstPacks, LVM_GETITEMCOUNT, 0, 0) - 1; row >= 0; --row)
        if (SendMessageW(m_lstPacks, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0)
            SendMessageW(m_lstPacks, LVM_DELETEITEM, row, 0);
    updateButtons();
}

void frmBatch::cmdBrowse_Click() {
    const std::u16string folder =
        trimSpaces(toU16(dialogs().chooseFolder(m_window, toWide(texts::FolderTitle))));
    if (!folder.empty())
        SetWindowTextW(m_txtOutput, toWide(folder).c_str());
}

void frmBatch::cmdExtract_Click() {
    m_command.start(skipCountToRun(SendMessageW(m_chkSkip, BM_GETCHECK, 0, 0) == BST_CHECKED,
                                   toU16(windowText(m_txtSkip))));
}

void frmBatch::cmdOpenOut_Click() {
    const std::optional<std::u16string> folder = batchFolderToOpen(*this);
    updateButtons();
    if (folder)
        dialogs().openUrl(toWide(*folder));
}

void frmBatch::updateButtons() {
    const bool running = m_command.running();
    EnableWindow(m_cmdRemove, !running && SendMessageW(m_lstPacks, LVM_GETSELECTEDCOUNT, 0, 0) > 0);
    EnableWindow(m_cmdOpenOut, !running && batchFolderToOpen(*this).has_value());
}

void frmBatch::unload() {
    if (m_window == nullptr)
        return;
    // The owner takes input again before this window goes, so that it becomes the active one.
    if (m_owner != nullptr)
        EnableWindow(m_owner, TRUE);
    DestroyWindow(m_window);
}

void frmBatch::onCommand(int id, int code) {
    switch (id) {
    case cmdAdd:
        cmdAdd_Click();
        break;
    case cmdAddFolder:
        cmdAddFolder_Click();
        break;
    case cmdRemove:
        cmdRemove_Click();
        break;
    case cmdBrowse:
        cmdBrowse_Click();
        break;
    case cmdExtract:
        cmdExtract_Click();
        break;
    case cmdAbort:
        m_command.abort();
        break;
    case cmdOpenOut:
        cmdOpenOut_Click();
        break;
    case chkSkip:
        EnableWindow(m_txtSkip, SendMessageW(m_chkSkip, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
    case txtOutput:
        if (code == EN_CHANGE)
            updateButtons();
        break;
    case IDOK: {
        // Enter presses the focused button.
        const HWND focus = GetFocus();
        if (focus != nullptr && GetParent(focus) == m_window &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
             (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
            SendMessageW(focus, BM_CLICK, 0, 0);
        break;
    }
    case IDCANCEL: // Esc closes the window, as the close box does, once no batch runs
        if (!m_command.running())
            unload();
        break;
    default:
        break;
    }
}

LRESULT frmBatch::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WakeMessage:
        m_command.update();
        return 0;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == m_lstPacks && header.code == LVN_ITEMCHANGED)
            updateButtons();
        return 0;
    }
    case WM_DROPFILES: {
        const auto Data = reinterpret_cast<HDROP>(wParam);
        if (!m_command.running())
            addPacks(droppedPaths(Data));
        DragFinish(Data);
        return 0;
    }
    case WM_SIZE:
        if (m_lstPacks != nullptr)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        RECT frame{0, 0, scaledToDpi(MinimumClientWidth, m_dpi),
                   scaledToDpi(MinimumClientHeight, m_dpi)};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                 FALSE, 0, m_dpi);
        limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_CLOSE:
        // The batch is ended by its abort button, not by the close box.
        if (!m_command.running())
            unload();
        return 0;
    default:
        break;
    }
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

} // namespace echorift
