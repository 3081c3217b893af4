#pragma once

#include "extract/EntrySelection.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace echorift {

/// Which of the contents window's commands can be used.
struct EnabledCommands {
    bool play = false;    ///< 再生: one row is selected, and its entry, as shown, is RIFF
    bool stop = false;    ///< 停止: an entry plays
    bool replace = false; ///< 置き換え...: one row is selected
    bool undo = false;    ///< 元に戻す: a selected row is marked
    bool extract = false; ///< 選択したファイルを取り出す: a row is selected
    bool saveAs = false;  ///< ファイル → 名前を付けて保存...: the pack has marks
    bool add = false;     ///< 追加...: a pack is shown
    bool remove = false;  ///< 削除: a row is selected
    bool rename = false;  ///< 名前の変更: one row is selected
    bool operator==(const EnabledCommands&) const = default;
};

/// What the contents window's logic (ContentsCommand) needs from the window, in either front
/// end: its list's selection, and what it shows. Rows are counted from 0 in the list's order as
/// it is sorted; their texts come from ContentsCommand::cellText as they are drawn.
class ContentsWindow {
public:
    virtual ~ContentsWindow() = default;
    /// The rows selected in the list.
    virtual std::vector<std::size_t> selectedRows() const = 0;
    /// Shows another pack's rows: `title` in the title bar, `rowCount` rows with none selected,
    /// the columns sized to ContentsCommand::widthSamples.
    virtual void showRows(std::u16string_view title, std::size_t rowCount) = 0;
    /// The cells' texts have changed (what plays, the marks): every row is drawn anew.
    virtual void showCells() = 0;
    /// Enables the buttons and the menu item as `enabled` says.
    virtual void enableCommands(const EnabledCommands& enabled) = 0;
    /// Shows an error's message box over the window.
    virtual void showFailure(std::u16string_view message) = 0;
    /// Extracts `entries` as the main window's extract button would, with its confirmation,
    /// output folder, progress window and status over this window; returns once it is done.
    virtual void extractEntries(const EntrySelection& entries) = 0;
};

} // namespace echorift
