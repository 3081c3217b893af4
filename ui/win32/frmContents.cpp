#include "ui/win32/frmContents.h"

#include "ui/editor/EditCommands.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/DigitGrouping.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form2.h"
#include "ui/win32/SoundOutputs.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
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

struct ColumnTitle {
    std::u16string_view title;
    int format;
};
constexpr std::array<ColumnTitle, 5> Columns{{
    {texts::IndexColumn, LVCFMT_RIGHT},
    {texts::NameColumn, LVCFMT_LEFT},
    {texts::SizeColumn, LVCFMT_RIGHT},
    {texts::FormatColumn, LVCFMT_LEFT},
    {texts::DurationColumn, LVCFMT_RIGHT},
}};

// The list's subclass, which takes files dropped on it.
constexpr UINT_PTR ListSubclass = 1;

std::wstring cellText(const ContentsRow& listed, int column,
                      std::optional<std::int32_t> playingEntry, const PackEdits& edits) {
    const ContentsRow& row = edits.shownRow(listed);
    switch (static_cast<ContentsColumn>(column)) {
    case ContentsColumn::Index:
        return std::to_wstring(row.index);
    case ContentsColumn::Name:
        return toWide(editedNameCellText(listed, playingEntry, edits));
    case ContentsColumn::Size:
        return toWide(groupedDigits(row.size));
    case ContentsColumn::Format:
        return toWide(row.formatText);
    case ContentsColumn::Duration:
        break;
    }
    return toWide(row.durationText);
}

} // namespace

frmContents::frmContents(HWND owner, std::wstring_view packPath, ExtractChosen extract,
                         FileSystem& fileSystem)
    : m_owner(owner), m_extract(std::move(extract)), m_fileSystem(fileSystem),
      m_playback(soundOutput(), [this] { showPlayback(); }) {
    const std::u16string failure = loadPack(packPath);
    if (!failure.empty())
        dialogs().showMessage(owner, MessageKind::Error, toWide(failure));

    m_mnuFile = CreatePopupMenu();
    AppendMenuW(m_mnuFile, MF_STRING, mnuSaveAs, toWide(texts::SaveAsItem).c_str());
    const HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_mnuFile),
                toWide(texts::FileMenu).c_str());
    registerWindowClass(ClassName, forwardToObject<frmContents>, true,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CreateWindowExW(0, ClassName, L"", (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, bar, GetModuleHandleW(nullptr),
                    this);
    createControls();
    applyDpi(GetDpiForWindow(m_window));
    showContents();
    centreOnScreen(m_window);
}

std::u16string frmContents::loadPack(std::wstring_view packPath) {
    m_playback.stop();
    m_packPath = packPath;
    // Whatever the read throws, memory running out on a huge pack included, comes back as its
    // failure.
    PackContents contents = readPackContents(toU16(m_packPath), m_fileSystem);
    m_hasContents = contents.failure.empty() || !contents.rows.empty();
    m_rows = std::move(contents.rows);
    m_formatTexts = distinctFormatTexts(m_rows);
    sortContents(m_rows, m_sortColumn, m_ascending);
    m_edits = std::make_unique<PackEdits>(toU16(m_packPath), m_fileSystem);
    m_partial = contents.partial;
    return contents.failure;
}

void frmContents::showContents() {
    SetWindowTextW(m_window, toWide(contentsTitle(toU16(m_packPath), m_partial)).c_str());
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(m_lstEntries, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    // A virtual list: the rows' texts are asked for as they are drawn.
    SendMessageW(m_lstEntries, LVM_SETITEMCOUNT, m_rows.size(), 0);
    sizeColumns();
    layOut();
    showSortMark();
    updateButtons();
    showPlayback();
}

frmContents::~frmContents() {
    unload();
}

void frmContents::createControls() {
    // Created in tab order: the list, then the buttons from left to right.
    m_lstEntries = createControl(m_window, WC_LISTVIEWW, L"",
                                 WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                                 lstEntries, WS_EX_CLIENTEDGE);
    SendMessageW(m_lstEntries, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        std::wstring text = toWide(Columns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = Columns[i].format;
        column.pszText = text.data();
        column.iSubItem = static_cast<int>(i);
        SendMessageW(m_lstEntries, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    DragAcceptFiles(m_lstEntries, TRUE);
    SetWindowSubclass(m_lstEntries, listProcedure, ListSubclass, reinterpret_cast<DWORD_PTR>(this));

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
    for (const HWND control :
         {m_lstEntries, m_cmdPlay, m_cmdStop, m_cmdReplace, m_cmdUndo, m_cmdExtract})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    sizeColumns();
    sizeForClient(m_window, scaledToDpi(ClientWidth, dpi), scaledToDpi(ClientHeight, dpi));
    layOut();
}

void frmContents::sizeColumns() {
    const HFONT font = m_font.get();
    const UINT dpi = m_dpi;
    // Measuring 20,000 rows' texts would cost more than listing them: the numbers get fixed
    // widths, the format column its few distinct texts. Each title keeps room for the sort mark
    // beside it.
    const int digit = textWidth(font, L"0");
    const int padding = 2 * digit;
    int widestFormat = textWidth(font, L"PCM 44100Hz 16bit 2ch");
    for (const std::u16string& format : m_formatTexts)
        widestFormat = std::max(widestFormat, textWidth(font, toWide(format)));
    const auto titled = [&](std::size_t column, int content) {
        return std::max(content + padding, textWidth(font, toWide(Columns[column].title)) +
                                               padding + scaledToDpi(24, dpi));
    };
    const int widths[] = {
        titled(0, textWidth(font, L"00000")),
        0, // the name takes what room is left
        titled(2, textWidth(font, L"0,000,000,000")),
        titled(3, widestFormat),
        titled(4, textWidth(font, L"000:00.0")),
    };
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (widths[i] > 0)
            SendMessageW(m_lstEntries, LVM_SETCOLUMNWIDTH, i, widths[i]);
}

int frmContents::buttonWidth(HWND button) const {
    return std::max(scaledToDpi(80, m_dpi),
                    textWidth(m_font.get(), windowText(button)) + scaledToDpi(24, m_dpi));
}

int frmContents::fixedColumnsWidth() const {
    int width = 0;
    for (int i = 0; i < static_cast<int>(Columns.size()); ++i)
        if (i != static_cast<int>(ContentsColumn::Name))
            width += static_cast<int>(SendMessageW(m_lstEntries, LVM_GETCOLUMNWIDTH, i, 0));
    return width;
}

int frmContents::minimumClientWidth() const {
    const int margin = scaledToDpi(Margin, m_dpi);
    const int gap = scaledToDpi(Gap, m_dpi);
    // Every column with the shortest name column, beside the list's borders and scroll bar; the
    // buttons side by side.
    const int list = fixedColumnsWidth() + nameColumnMinimum() +
                     GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi) +
                     2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi);
    const int buttons = buttonWidth(m_cmdPlay) + buttonWidth(m_cmdStop) +
                        buttonWidth(m_cmdReplace) + buttonWidth(m_cmdUndo) +
                        buttonWidth(m_cmdExtract) + 5 * gap;
    return std::max(
        {scaledToDpi(MinimumClientWidth, m_dpi), list + 2 * margin, buttons + 2 * margin});
}

int frmContents::nameColumnMinimum() const {
    return 16 * textWidth(m_font.get(), L"0");
}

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
    move(m_lstEntries, {margin, margin, listWidth, std::max(buttonTop - gap - margin, 0)});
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

    // The name column takes the width the other columns leave beside a scroll bar, whether one
    // shows or not, so that no column runs past the edge.
    const int inside = listWidth - 2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi) -
                       GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    const int name = std::max(inside - fixedColumnsWidth(), nameColumnMinimum());
    SendMessageW(m_lstEntries, LVM_SETCOLUMNWIDTH, static_cast<int>(ContentsColumn::Name), name);
}

void frmContents::showModal() {
    if (m_owner != nullptr)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_lstEntries);
    runMessageLoop(m_window);
}

void frmContents::fillItem(LVITEMW& item) {
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 ||
        static_cast<std::size_t>(item.iItem) >= m_rows.size() || item.cchTextMax <= 0)
        return;
    m_cellText = cellText(m_rows[static_cast<std::size_t>(item.iItem)], item.iSubItem,
                          m_playback.playingEntry(), *m_edits);
    lstrcpynW(item.pszText, m_cellText.c_str(), item.cchTextMax);
}

std::vector<std::size_t> frmContents::selectedRows() const {
    std::vector<std::size_t> rows;
    int position = -1;
    while ((position = static_cast<int>(
                SendMessageW(m_lstEntries, LVM_GETNEXTITEM, position, LVNI_SELECTED))) >= 0)
        rows.push_back(static_cast<std::size_t>(position));
    return rows;
}

void frmContents::sortBy(ContentsColumn column) {
    // The same column again turns the order round; another one starts from the smallest.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    // The selection stays with its entries, wherever they move.
    std::set<std::int32_t> selected;
    for (const std::size_t row : selectedRows())
        selected.insert(m_rows[row].index);
    sortContents(m_rows, m_sortColumn, m_ascending);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(m_lstEntries, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (std::size_t row = 0; row < m_rows.size() && !selected.empty(); ++row)
        if (selected.erase(m_rows[row].index) > 0)
            SendMessageW(m_lstEntries, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    showSortMark();
    InvalidateRect(m_lstEntries, nullptr, FALSE);
    updateButtons();
}

void frmContents::showSortMark() {
    const auto header = reinterpret_cast<HWND>(SendMessageW(m_lstEntries, LVM_GETHEADER, 0, 0));
    for (int i = 0; i < static_cast<int>(Columns.size()); ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == static_cast<int>(m_sortColumn))
            item.fmt |= m_ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void frmContents::updateButtons() {
    const std::vector<std::size_t> rows = selectedRows();
    const bool one = rows.size() == 1;
    EnableWindow(m_cmdPlay, one && m_edits->shownRow(m_rows[rows.front()]).riff);
    EnableWindow(m_cmdReplace, one);
    EnableWindow(m_cmdUndo, std::any_of(rows.begin(), rows.end(), [this](std::size_t row) {
                     return m_edits->markOf(m_rows[row].index) != nullptr;
                 }));
    EnableWindow(m_cmdExtract, !rows.empty());
    EnableMenuItem(m_mnuFile, mnuSaveAs,
                   MF_BYCOMMAND | (m_edits->empty() ? MF_GRAYED : MF_ENABLED));
}

void frmContents::cmdPlay_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() == 1)
        playRow(rows.front());
}

void frmContents::playRow(std::size_t row) {
    const ContentsRow& listed = m_rows[row];
    const std::u16string failure =
        m_playback.play(m_edits->soundSource(listed), m_edits->shownRow(listed));
    showPlayback();
    if (!failure.empty())
        dialogs().showMessage(m_window, MessageKind::Error, toWide(failure));
}

void frmContents::enterPressed() {
    const HWND focus = GetFocus();
    if (focus == m_cmdPlay || focus == m_cmdStop || focus == m_cmdReplace || focus == m_cmdUndo ||
        focus == m_cmdExtract) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    if (focus != m_lstEntries)
        return;
    const auto row =
        SendMessageW(m_lstEntries, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (row >= 0)
        playRow(static_cast<std::size_t>(row));
}

void frmContents::cmdStop_Click() {
    m_playback.stop();
    showPlayback();
}

void frmContents::showPlayback() {
    if (m_window == nullptr)
        return;
    const bool playing = m_playback.playingEntry().has_value();
    // The focus leaves the stop button before it greys out, as a dialog's would.
    if (!playing && GetFocus() == m_cmdStop)
        SetFocus(m_lstEntries);
    EnableWindow(m_cmdStop, playing);
    InvalidateRect(m_lstEntries, nullptr, FALSE);
}

void frmContents::cmdExtract_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty())
        return;
    EntrySelection chosen;
    for (const std::size_t row : rows)
        chosen.addIndex(m_rows[row].index);
    m_playback.stop();
    showPlayback();
    m_extract(chosen, m_window);
    if (m_window != nullptr)
        SetFocus(m_lstEntries);
}

void frmContents::cmdReplace_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() == 1)
        replaceEntry(*this, *m_edits, m_rows[rows.front()]);
}

void frmContents::cmdUndo_Click() {
    std::vector<std::int32_t> entries;
    for (const std::size_t row : selectedRows())
        entries.push_back(m_rows[row].index);
    undoReplacements(*this, *m_edits, entries);
}

void frmContents::mnuSaveAs_Click() {
    m_playback.stop();
    showPlayback();
    saveEdits(*this, *m_edits);
}

void frmContents::closeAsked() {
    if (mayDiscardMarks(*this, *m_edits))
        unload();
}

void frmContents::dropOnList(HDROP drop) {
    POINT at{};
    DragQueryPoint(drop, &at);
    const std::vector<std::wstring> files = droppedPaths(drop);
    const std::wstring file = files.size() == 1 ? files.front() : std::wstring();
    DragFinish(drop);
    LVHITTESTINFO hit{};
    hit.pt = at;
    const auto row = SendMessageW(m_lstEntries, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (file.empty() || row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    SetForegroundWindow(m_window);
    replaceEntry(*this, *m_edits, m_rows[static_cast<std::size_t>(row)], toU16(file));
}

LRESULT CALLBACK frmContents::listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR self) {
    switch (message) {
    case WM_DROPFILES:
        reinterpret_cast<frmContents*>(self)->dropOnList(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, listProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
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
    Form2::Save(save, m_window);
    EnableWindow(m_window, TRUE);
    SetForegroundWindow(m_window);
    return save.failure();
}

void frmContents::showMarks() {
    // What plays may no longer be what the row holds.
    m_playback.stop();
    showPlayback();
    updateButtons();
}

void frmContents::openPack(const std::u16string& path) {
    const std::u16string failure = loadPack(toWide(path));
    showContents();
    if (!failure.empty())
        dialogs().showMessage(m_window, MessageKind::Error, toWide(failure));
}

void frmContents::unload() {
    m_playback.stop();
    if (m_window == nullptr)
        return;
    // The owner takes input again before this window goes, so that it becomes the active one.
    if (m_owner != nullptr)
        EnableWindow(m_owner, TRUE);
    DestroyWindow(m_window);
}

void frmContents::onNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != m_lstEntries)
        return;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        fillItem(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
        break;
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
        if (column >= 0 && column < static_cast<int>(Columns.size()))
            sortBy(static_cast<ContentsColumn>(column));
        break;
    }
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
        updateButtons();
        break;
    case LVN_KEYDOWN:
        // Ctrl+A takes every entry, as in the system's file lists.
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'A' &&
            GetKeyState(VK_CONTROL) < 0) {
            LVITEMW state{};
            state.state = LVIS_SELECTED;
            state.stateMask = LVIS_SELECTED;
            SendMessageW(m_lstEntries, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&state));
        }
        break;
    case NM_DBLCLK:
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0)
            cmdPlay_Click();
        break;
    default:
        break;
    }
    result = 0;
}

LRESULT frmContents::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case cmdPlay:
            cmdPlay_Click();
            break;
        case cmdStop:
            cmdStop_Click();
            break;
        case cmdExtract:
            cmdExtract_Click();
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
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        onNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
        return result;
    }
    case WM_SIZE:
        if (m_lstEntries != nullptr)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        RECT frame{0, 0,
                   m_lstEntries != nullptr ? minimumClientWidth()
                                           : scaledToDpi(MinimumClientWidth, m_dpi),
                   scaledToDpi(MinimumClientHeight, m_dpi)};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                 TRUE, 0, m_dpi);
        limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_CLOSE:
        // While a run of the chosen entries lasts, its progress window must end first.
        if (IsWindowEnabled(window))
            closeAsked();
        return 0;
    case WM_DESTROY:
        m_playback.stop();
        break;
    default:
        break;
    }
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

} // namespace echorift
