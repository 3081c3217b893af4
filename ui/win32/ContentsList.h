#pragma once

#include "ui/contents/ContentsCommand.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace echorift {

/// The contents window's list of entries, the counterpart of the Qt window's ContentsModel: a
/// virtual list view whose rows ContentsCommand holds, in its order, their texts asked for as
/// they are drawn; titled columns with the sort mark, sized to the command's samples; the
/// selection; and files dropped on its rows.
class ContentsList {
public:
    /// A single file was dropped on `row`.
    using Dropped = std::function<void(std::size_t row, const std::wstring& file)>;

    /// Creates the list in `parent` as its control `id`, with the rows of `contents`, which must
    /// outlive it.
    ContentsList(HWND parent, int id, ContentsCommand& contents, Dropped dropped);
    ContentsList(const ContentsList&) = delete;
    ContentsList& operator=(const ContentsList&) = delete;

    HWND handle() const { return m_list; }
    /// Shows its texts in `font` and measures them at `dpi`; sizes the columns anew.
    void setFont(HFONT font, UINT dpi);
    /// Shows `rowCount` rows, none selected, with the columns sized to them.
    void showRows(std::size_t rowCount);
    /// Gives the name column the room the others leave of the list's `width` beside a scroll
    /// bar, whether one shows or not, so that no column runs past the edge; never less than its
    /// sample.
    void fitNameColumn(int width);
    /// The least width of the list: every column, the name at its sample, beside the borders and
    /// a scroll bar.
    int minimumWidth() const;

    std::vector<std::size_t> selectedRows() const;
    /// Ctrl+A: every row.
    void selectAll();
    /// The row with the focus rectangle, if there is one.
    std::optional<std::size_t> focusedRow() const;
    /// A click on `column`'s title: sorted by it, the selection staying with its entries.
    void sortBy(ContentsColumn column);
    /// Draws every row anew, its texts asked for again.
    void redraw();
    /// Fills in the text of a cell the list asks for (LVN_GETDISPINFO).
    void fillItem(LVITEMW& item);

private:
    static LRESULT CALLBACK procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    void drop(HDROP drop);
    void select(const std::vector<std::size_t>& rows);
    void sizeColumns();
    void showSortMark();
    int sampleWidth(ContentsColumn column) const;
    int fixedColumnsWidth() const;

    ContentsCommand& m_contents;
    Dropped m_dropped;
    HWND m_list = nullptr;
    HFONT m_font = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::wstring m_cellText; ///< the text handed to the list last, which it reads after
};

} // namespace echorift
