/*
 * Shows the entries of one pack in a resizable window with a list, play and stop, replace and
 * undo, an extract button and a File menu holding Save As. m_contents holds the pack that was
 * read, and it drives the window through view calls that set the title and row count, redraw the
 * cells, enable the commands and report failures. The constructor reads the pack before any window
 * exists, then builds the menu, the window and the controls, and only then lets m_contents show
 * the rows. Replace, undo, save and close go through shared edit commands given this object, which
 * ask back here for dialogs and the save run. Playback stops on every way out: unload, Save As and
 * WM_DESTROY.
 */
#include "ui/win32/frmContents.h"

#include "ui/editor/EditCommands.h"
#include "ui/playback/SoundOutputs.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form2.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <algorithm>
#include <string>

namespace echorift {
namespace {

// Sizes in pixels at 96 dots per inch.
constexpr int ClientWidth = 640;
constexpr int ClientHeight = 420;
constexpr int MinimumClientWidth = 420;
constexpr int MinimumClientHeight = 200;
constexpr int Margin = 8;
constexpr int Gap = 6;

} // namespace

frmContents::frmContents(HWND owner, std::wstring_view packPath, ExtractChosen extract,
                         FileSystem& fileSystem)
    : m_owner(owner), m_extract(std::move(extract)), m_contents(*this, soundOutput(), fileSystem) {
    // Because the pack is read before the window exists, a failure's message goes over the owner;
    // the window is still built after it.
    const std::u16string failure = m_contents.read(toU16(packPath));
    if (!failure.empty())
        dialogs().showMessage(owner, MessageKind::Error, toWide(failure));

    // The File menu holds only Save As, and the bar becomes the window's menu through
    // CreateWindowExW. enableCommands greys the item out through m_mnuFile.
    m_mnuFile = CreatePopupMenu();
    AppendMenuW(m_mnuFile, MF_STRING, mnuSaveAs, toWide(texts::SaveAsItem).c_str());
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_mnuFile),
                toWide(texts::FileMenu).c_str());
    registerWindowClass(ClassName, forwardToObject<frmContents>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // Created untitled and with no size; showRows sets the title, and applyDpi sets the client
    // size before the window is centred.
    CreateWindowExW(0, ClassName, L"", (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, bar, GetModuleHandleW(nullptr),
                    this);
    createControls();
    applyDpi(GetDpiForWindow(m_window));
    // Runs once the list exists and the fonts and layout are in place.
    m_contents.show();
    centreOnScreen(m_window);
}

frmContents::~frmContents() {
    unload();
}

void frmContents::createControls() {
    // Created in tab order: the list, then the buttons from left to right.
    m_lstEntries.emplace(
        m_window, lstEntries, m_contents,
        [this](std::size_t row, const std::wstring& file) { dropOnList(row, file); });
    m_cmdPlay = createControl(m_window, L"BUTTON", toWide(texts::PlayButton).c_str(),
                              WS_TABSTOP | BS_PUSHBUTTON, cmdPlay);
    m_cmdStop = createControl(m_window, L"BUTTON", toWide(texts::StopButton).c_str(),
                              WS_TABSTOP | BS_PUSHBUTTON, cmdStop);
    m_cmdReplace = createControl(m_window, L"BUTTON", toWide(texts::ReplaceButton).c_str(),
                                 WS_TABSTOP | BS_PUSHBUTTON, cmdReplace);
    m_cmdUndo = createControl(m_window, L"BUTTON", toWide(texts::UndoButton).c_str(),
                              WS_TABSTOP | BS_PUSHBUTTON, cmdUndo);
    m_cmdExtract = createControl(m_window, L"BUTTON", toWide(texts::ExtractSelectedButton).c_str(),
                                 WS_TABSTOP | BS_PUSHBUTTON, cmdExtract);
}

void frmContents::applyDpi(UINT dpi) {
    m_dpi = dpi;
    m_font = userInterfaceFont(dpi);
    const HFONT font = m_font.get();
    m_lstEntries->setFont(font, dpi);
    for (const HWND control : {m_cmdPlay, m_cmdStop, m_cmdReplace, m_cmdUndo, m_cmdExtract})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    sizeForClient(m_window, scaledToDpi(ClientWidth, dpi), scaledToDpi(ClientHeight, dpi));
    layOut();
}

int frmContents::buttonWidth(HWND button) const {
    return echorift::buttonWidth(button, m_font.get(), m_dpi);
}

// 5 * gap covers one gap between Play and Stop, three before Replace and one before Undo; Extract,
// at the right edge, may then touch Undo. For example, five 75-pixel buttons at 96 DPI give 375 +
// 30 + 16 = 421, against a floor of 420.
int frmContents::minimumClientWidth() const {
    const int margin = scaledToDpi(Margin, m_dpi);
    const int gap = scaledToDpi(Gap, m_dpi);
    // The whole list with the shortest name column; the buttons side by side.
    const int buttons = buttonWidth(m_cmdPlay) + buttonWidth(m_cmdStop) +
                        buttonWidth(m_cmdReplace) + buttonWidth(m_cmdUndo) +
                        buttonWidth(m_cmdExtract) + 5 * gap;
    return std::max({scaledToDpi(MinimumClientWidth, m_dpi),
                     m_lstEntries->minimumWidth() + 2 * margin, buttons + 2 * margin});
}

// Rows are max(25, line + 10) scaled pixels high and sit at the bottom margin. The list takes
// everything above them, less a gap and the top margin.
void frmContents::layOut() {
    RECT client{};
    GetClientRect(m_window, &client);
    const int margin = scaledToDpi(Margin, m_dpi);
    const int gap = scaledToDpi(Gap, m_dpi);
    const int buttonHeight =
        std::max(scaledToDpi(25, m_dpi), lineHeight(m_font.get()) + scaledToDpi(10, m_dpi));
    const int buttonTop = client.bottom - margin - buttonHeight;
    const int playWidth = buttonWidth(m_cmdPlay);
    const int stopWidth = buttonWidth(m_cmdStop);
    const int extractWidth = buttonWidth(m_cmdExtract);
    const int listWidth = client.right - 2 * margin;
    // All moved at once, none with its old picture: moved one by one, a button lands where the
    // list has just painted and keeps that white picture as its own.
    HDWP moves = BeginDeferWindowPos(6);
    const auto move = [&moves](HWND control, const PixelBox& box) {
        if (moves != nullptr)
            moves = DeferWindowPos(moves, control, nullptr, box.left, box.top, box.width,
                                   box.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    move(m_lstEntries->handle(),
         {margin, margin, listWidth, std::max(buttonTop - gap - margin, 0)});
    move(m_cmdPlay, {margin, buttonTop, playWidth, buttonHeight});
    move(m_cmdStop, {margin + playWidth + gap, buttonTop, stopWidth, buttonHeight});
    // The edit buttons apart from the player's, by one more gap.
    const int replaceLeft = margin + playWidth + stopWidth + 3 * gap;
    const int replaceWidth = buttonWidth(m_cmdReplace);
    move(m_cmdReplace, {replaceLeft, buttonTop, replaceWidth, buttonHeight});
    move(m_cmdUndo,
         {replaceLeft + replaceWidth + gap, buttonTop, buttonWidth(m_cmdUndo), buttonHeight});
    move(m_cmdExtract,
         {client.right - margin - extractWidth, buttonTop, extractWidth, buttonHeight});
    if (moves != nullptr)
        EndDeferWindowPos(moves);
    // Runs after the moves, so the name column fits the list's new width.
    m_lstEntries->fitNameColumn(listWidth);
}

void frmContents::showModal() {
    echorift::showModal(m_window, m_owner, m_lstEntries->handle());
}

// Empty while no window or list exists.
std::vector<std::size_t> frmContents::selectedRows() const {
    return m_window != nullptr && m_lstEntries ? m_lstEntries->selectedRows()
                                               : std::vector<std::size_t>();
}

// Sets the title and the number of rows, then lays out again so the name column is refitted.
void frmContents::showRows(std::u16string_view title, std::size_t rowCount) {
    SetWindowTextW(m_window, toWide(title).c_str());
    m_lstEntries->showRows(rowCount);
    layOut();
}

void frmContents::showCells() {
    if (m_window != nullptr)
        m_lstEntries->redraw();
}

// Does nothing without a window.
void frmContents::enableCommands(const EnabledCommands& enabled) {
    if (m_window == nullptr)
        return;
    // The focus leaves the stop button before it greys out, as a dialog's would.
    if (!enabled.stop && GetFocus() == m_cmdStop)
        SetFocus(m_lstEntries->handle());
    EnableWindow(m_cmdPlay, enabled.play);
    EnableWindow(m_cmdStop, enabled.stop);
    EnableWindow(m_cmdReplace, enabled.replace);
    EnableWindow(m_cmdUndo, enabled.undo);
    EnableWindow(m_cmdExtract, enabled.extract);
    // MF_BYCOMMAND makes mnuSaveAs a command identifier, not a position in the menu.
    EnableMenuItem(m_mnuFile, mnuSaveAs, MF_BYCOMMAND | (enabled.saveAs ? MF_ENABLED : MF_GRAYED));
}

void frmContents::showFailure(std::u16string_view message) {
    dialogs().showMessage(m_window, MessageKind::Error, toWide(message));
}

// Hands the chosen entries and this window to the extract callback, then returns the focus to the
// list if the window still exists.
void frmContents::extractEntries(const EntrySelection& entries) {
    m_extract(entries, m_window);
    if (m_window != nullptr)
        SetFocus(m_lstEntries->handle());
}

// A focused button is clicked first. Otherwise, and only while the list has the focus, its focused
// row plays.
void frmContents::enterPressed() {
    if (clickFocusedButton({m_cmdPlay, m_cmdStop, m_cmdReplace, m_cmdUndo, m_cmdExtract}))
        return;
    if (GetFocus() != m_lstEntries->handle())
        return;
    if (const std::optional<std::size_t> row = m_lstEntries->focusedRow())
        m_contents.playRow(*row);
}

// Works only with exactly one selected row; with none or several it does nothing.
void frmContents::cmdReplace_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() == 1)
        replaceEntry(*this, m_contents.edits(), m_contents.row(rows.front()));
}

// Rows are turned into entry indices through m_contents.row, since undoReplacements takes entries,
// not list rows.
void frmContents::cmdUndo_Click() {
    std::vector<std::int32_t> entries;
    for (const std::size_t row : selectedRows())
        entries.push_back(m_contents.row(row).index);
    undoReplacements(*this, m_contents.edits(), entries);
}

// Playback stops before the edits are saved.
void frmContents::mnuSaveAs_Click() {
    m_contents.stop();
    saveEdits(*this, m_contents.edits());
}

// The window closes only if mayDiscardMarks agrees.
void frmContents::closeAsked() {
    if (mayDiscardMarks(*this, m_contents.edits()))
        unload();
}

void frmContents::dropOnList(std::size_t row, const std::wstring& file) {
    // Brought to the front before replaceEntry, which is given this object for its dialogs.
    SetForegroundWindow(m_window);
    replaceEntry(*this, m_contents.edits(), m_contents.row(row), toU16(file));
}

MessageAnswer frmContents::showMessage(MessageKind kind, std::u16string_view text,
                                       std::u16string_view detail) {
    return dialogs().showMessage(m_window, kind, toWide(text), toWide(detail));
}

std::u16string frmContents::chooseOpenFile(const OpenFileRequest& request) {
    return toU16(dialogs().chooseOpenFile(m_window, request));
}

std::u16string frmContents::chooseSaveFile(const SaveFileRequest& request) {
    return toU16(dialogs().chooseSaveFile(m_window, request));
}

std::optional<PackFailure> frmContents::runSave(SaveRun& save) {
    // The progress window takes the input while the save runs.
    EnableWindow(m_window, FALSE);
    // Returns once the save has ended and passes on its failure, or nothing.
    std::optional<PackFailure> failure = Form2::Save(save, m_window);
    EnableWindow(m_window, TRUE);
    // The window comes back to the front after the progress window.
    SetForegroundWindow(m_window);
    return failure;
}

void frmContents::showMarks() {
    m_contents.marksChanged();
}

void frmContents::openPack(const std::u16string& path) {
    m_contents.openPack(path);
}

void frmContents::unload() {
    m_contents.stop();
    closeModal(m_window, m_owner);
}

// Only notifications from the entry list are handled; any others are ignored.
void frmContents::onNotify(const NMHDR& header) {
    if (header.hwndFrom != m_lstEntries->handle())
        return;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        // The list asks for each cell's text as it draws, and fillItem fills the item in place;
        // the const_cast is needed because the header arrives as const.
        m_lstEntries->fillItem(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
        break;
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
        // Clicks outside the known columns are ignored. After sorting, the selection handler runs
        // again, since the rows now stand in the new order.
        if (column >= 0 && column < static_cast<int>(ContentsColumns.size())) {
            m_lstEntries->sortBy(static_cast<ContentsColumn>(column));
            m_contents.selectionChanged();
        }
        break;
    }
    case LVN_ITEMCHANGED:
    // LVN_ODSTATECHANGED reports a range of rows changed at once, which an owner-data list sends
    // in place of one LVN_ITEMCHANGED per row.
    case LVN_ODSTATECHANGED:
        m_contents.selectionChanged();
        break;
    case LVN_KEYDOWN:
        // Ctrl+A takes every entry, as in the system's file lists.
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'A' &&
            GetKeyState(VK_CONTROL) < 0)
            m_lstEntries->selectAll();
        break;
    case NM_DBLCLK:
        // Only a double click on a row plays; on empty space iItem is -1.
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0)
            m_contents.playSelected();
        break;
    default:
        break;
    }
}

void frmContents::onCommand(int id) {
    switch (id) {
    case cmdPlay:
        m_contents.playSelected();
        break;
    case cmdStop:
        m_contents.stop();
        break;
    case cmdExtract:
        m_contents.extractSelected();
        break;
    case cmdReplace:
        cmdReplace_Click();
        break;
    case cmdUndo:
        cmdUndo_Click();
        break;
    case mnuSaveAs:
        mnuSaveAs_Click();
        break;
    case IDCANCEL: // Esc closes the window, as the close box does
        closeAsked();
        break;
    case IDOK: // Enter presses the focused button, or plays the list's focused row
        enterPressed();
        break;
    default:
        break;
    }
}

LRESULT frmContents::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY:
        onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_SIZE:
        // A WM_SIZE that comes before the list exists is skipped.
        if (m_lstEntries)
            layOut();
        return 0;
    case WM_GETMINMAXINFO:
        // Before the list exists, only the fixed minimum width applies.
        limitTrackSize(window, lParam,
                       m_lstEntries ? minimumClientWidth() : scaledToDpi(MinimumClientWidth, m_dpi),
                       scaledToDpi(MinimumClientHeight, m_dpi), true, m_dpi);
        return 0;
    case WM_CLOSE:
        // While a run of the chosen entries lasts, its progress window must end first.
        if (IsWindowEnabled(window))
            closeAsked();
        return 0;
    case WM_DESTROY:
        // Playback stops however the window is destroyed; break lets the shared handler see
        // WM_DESTROY too.
        m_contents.stop();
        break;
    default:
        break;
    }
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

} // namespace echorift
