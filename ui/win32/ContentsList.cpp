/*
 * Wraps a report-style list view in owner-data mode, so the rows stay in ContentsCommand and the
 * control asks for each cell's text through fillItem as it draws. The constructor builds one
 * column per ContentsColumns entry, then subclasses the control so that files dropped on it reach
 * drop, which hit-tests the drop point and hands a single file and its row to the Dropped
 * callback. Column widths are measured with m_font, so they follow the last setFont. sizeColumns
 * sets every column but the name, and fitNameColumn then gives the name whatever room the others
 * leave. Sorting asks the command where each old row went, so the selection follows its entries.
 */
#include "ui/win32/ContentsList.h"

#include "ui/win32/WideText.h"
#include "ui/win32/WindowFonts.h"
#include "ui/win32/WindowHelpers.h"

#include <algorithm>

namespace echorift {
namespace {

// The list's subclass, which takes files dropped on it.
constexpr UINT_PTR ListSubclass = 1;

// Columns are inserted in the order of ContentsColumns, so a subitem index and a ContentsColumn
// value are the same number; the casts in sizeColumns and fillItem rely on this.
constexpr int ColumnCount = static_cast<int>(ContentsColumns.size());
constexpr int NameColumn = static_cast<int>(ContentsColumn::Name);

} // namespace

ContentsList::ContentsList(HWND parent, int id, ContentsCommand& contents, Dropped dropped)
    : m_contents(contents), m_dropped(std::move(dropped)) {
    // With LVS_OWNERDATA the control keeps no texts of its own, only a row count.
    // LVS_SHOWSELALWAYS keeps the selection visible while another control has the focus.
    m_list = createControl(parent, WC_LISTVIEWW, L"",
                           WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, id,
                           WS_EX_CLIENTEDGE);
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
    for (int i = 0; i < ColumnCount; ++i) {
        const ContentsColumnLook& look = ContentsColumns[static_cast<std::size_t>(i)];
        // The wide title is kept in a local for the whole iteration, because pszText must point at
        // live text while LVM_INSERTCOLUMNW runs.
        std::wstring text = toWide(look.title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        // Columns marked as numbers align to the right, so their digits line up.
        column.fmt = look.number ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.pszText = text.data();
        column.iSubItem = i;
        SendMessageW(m_list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    DragAcceptFiles(m_list, TRUE);
    // this is passed as the subclass data, and procedure casts it back to reach drop.
    SetWindowSubclass(m_list, procedure, ListSubclass, reinterpret_cast<DWORD_PTR>(this));
}

void ContentsList::setFont(HFONT font, UINT dpi) {
    m_font = font;
    m_dpi = dpi;
    SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Widths depend on the font, so a new font or dpi sizes the columns again.
    sizeColumns();
}

void ContentsList::showRows(std::size_t rowCount) {
    // The selection is cleared before the count changes, so no index from the old rows stays
    // selected.
    select({});
    // A virtual list: the rows' texts are asked for as they are drawn.
    SendMessageW(m_list, LVM_SETITEMCOUNT, rowCount, 0);
    sizeColumns();
    showSortMark();
}

int ContentsList::sampleWidth(ContentsColumn column) const {
    // The widest of the command's samples for the column, in m_font; 0 when there are none.
    int width = 0;
    for (const std::u16string& sample : m_contents.widthSamples(column))
        width = std::max(width, textWidth(m_font, toWide(sample)));
    return width;
}

void ContentsList::sizeColumns() {
    // Each column but the name, which takes what room is left, fits its samples, and its title
    // keeps room for the sort mark beside it.
    const int padding = 2 * textWidth(m_font, L"0");
    for (int i = 0; i < ColumnCount; ++i) {
        if (i == NameColumn)
            continue;
        const auto column = static_cast<ContentsColumn>(i);
        const int title =
            textWidth(m_font, toWide(lookOf(column).title)) + padding + scaledToDpi(24, m_dpi);
        SendMessageW(m_list, LVM_SETCOLUMNWIDTH, i, std::max(sampleWidth(column) + padding, title));
    }
}

int ContentsList::fixedColumnsWidth() const {
    // Reads the widths the control holds now, so it includes any column the user has resized by
    // dragging.
    int width = 0;
    for (int i = 0; i < ColumnCount; ++i)
        if (i != NameColumn)
            width += static_cast<int>(SendMessageW(m_list, LVM_GETCOLUMNWIDTH, i, 0));
    return width;
}

void ContentsList::fitNameColumn(int width) {
    // The scroll bar's width is always subtracted. For example, a width of 600 with 2-pixel edges
    // and a 17-pixel bar leaves 579; with 300 taken by the fixed columns the name gets 279, unless
    // its sample is wider.
    const int inside = width - 2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi) -
                       GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    const int name = std::max(inside - fixedColumnsWidth(), sampleWidth(ContentsColumn::Name));
    SendMessageW(m_list, LVM_SETCOLUMNWIDTH, NameColumn, name);
}

// Subtracts the same borders and scroll bar as fitNameColumn, so at exactly this width the name
// column gets its sample width.
int ContentsList::minimumWidth() const {
    return fixedColumnsWidth() + sampleWidth(ContentsColumn::Name) +
           GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi) +
           2 * GetSystemMetricsForDpi(SM_CXEDGE, m_dpi);
}

std::vector<std::size_t> ContentsList::selectedRows() const {
    std::vector<std::size_t> rows;
    int position = -1;
    // Searching from -1 finds the first selected row; each later search starts after the last row
    // found, and the loop ends when -1 comes back. The rows come out in ascending order.
    while ((position = static_cast<int>(
                SendMessageW(m_list, LVM_GETNEXTITEM, position, LVNI_SELECTED))) >= 0)
        rows.push_back(static_cast<std::size_t>(position));
    return rows;
}

void ContentsList::select(const std::vector<std::size_t>& rows) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    // An index of -1 applies the zero state to every row, which clears the whole selection; an
    // empty rows vector therefore leaves nothing selected.
    SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (const std::size_t row : rows)
        SendMessageW(m_list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

void ContentsList::selectAll() {
    LVITEMW state{};
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
}

std::optional<std::size_t> ContentsList::focusedRow() const {
    // A start of -1 searches from the first row; -1 comes back when no row has the focus.
    const auto row = SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

void ContentsList::sortBy(ContentsColumn column) {
    // The selection is read before sorting, because its indices refer to the old order.
    const std::vector<std::size_t> selected = selectedRows();
    const std::vector<std::size_t> rowNow = m_contents.sortBy(column);
    std::vector<std::size_t> moved;
    moved.reserve(selected.size());
    for (const std::size_t row : selected)
        moved.push_back(rowNow[row]);
    select(moved);
    showSortMark();
    redraw();
}

void ContentsList::showSortMark() {
    const auto header = reinterpret_cast<HWND>(SendMessageW(m_list, LVM_GETHEADER, 0, 0));
    for (int i = 0; i < ColumnCount; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        // Both arrows are cleared on every column first, so only the sort column shows one.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == static_cast<int>(m_contents.sortColumn()))
            item.fmt |= m_contents.ascending() ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void ContentsList::redraw() {
    // The background is not erased. Since the list has no texts of its own, repainting asks
    // fillItem again for every visible cell.
    InvalidateRect(m_list, nullptr, FALSE);
}

void ContentsList::fillItem(LVITEMW& item) {
    // Requests without a text buffer, or for a cell outside the rows or columns, are ignored.
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 ||
        static_cast<std::size_t>(item.iItem) >= m_contents.rowCount() || item.iSubItem < 0 ||
        item.iSubItem >= ColumnCount || item.cchTextMax <= 0)
        return;
    m_cellText = toWide(m_contents.cellText(static_cast<std::size_t>(item.iItem),
                                            static_cast<ContentsColumn>(item.iSubItem)));
    // lstrcpynW copies at most cchTextMax - 1 characters plus the terminator, so a long text is
    // cut to fit the list's buffer.
    lstrcpynW(item.pszText, m_cellText.c_str(), item.cchTextMax);
}

void ContentsList::drop(HDROP drop) {
    POINT at{};
    DragQueryPoint(drop, &at);
    const std::vector<std::wstring> files = droppedPaths(drop);
    const std::wstring file = files.size() == 1 ? files.front() : std::wstring();
    // The point and the paths are read before DragFinish frees the drop handle. A drop of more
    // than one file gives an empty file and is ignored.
    DragFinish(drop);
    LVHITTESTINFO hit{};
    hit.pt = at;
    // DragQueryPoint gives the point in the list's client coordinates, which is what LVM_HITTEST
    // expects. A drop below the last row gives -1.
    const auto row = SendMessageW(m_list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (file.empty() || row < 0 || static_cast<std::size_t>(row) >= m_contents.rowCount())
        return;
    if (m_dropped)
        m_dropped(static_cast<std::size_t>(row), file);
}

LRESULT CALLBACK ContentsList::procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self) {
    switch (message) {
    case WM_DROPFILES:
        reinterpret_cast<ContentsList*>(self)->drop(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_NCDESTROY:
        // The subclass is removed as the control is destroyed, and the message still goes on to
        // the default procedure.
        RemoveWindowSubclass(list, procedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

} // namespace echorift
