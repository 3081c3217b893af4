#pragma once

#include "platform/FileSystem.h"
#include "ui/contents/ContentsColumns.h"
#include "ui/contents/ContentsWindow.h"
#include "ui/contents/PackContents.h"
#include "ui/editor/PackEdits.h"
#include "ui/playback/EntrySound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// The contents window's flows, written once for every front end: the pack it reads and shows,
/// its rows' texts and order, which commands it enables, playing a row and extracting the
/// selection. The window passes its events on and shows what comes back; the editor's commands
/// (ui/editor/) work on edits().
class ContentsCommand {
public:
    /// Plays on `output`, reads through `fileSystem`. Calls nothing of `window` until read().
    ContentsCommand(ContentsWindow& window, SoundOutput& output,
                    FileSystem& fileSystem = localFileSystem());
    ContentsCommand(const ContentsCommand&) = delete;
    ContentsCommand& operator=(const ContentsCommand&) = delete;

    // The pack.

    /// Reads the pack at `packPath`, to be shown by show(); what the window shows stays until
    /// then. Returns the message to show when it could not be read whole (with the path and the
    /// system's reason), or an empty one; a read that throws, memory running out on a huge pack
    /// included, gives its message the same way.
    std::u16string read(std::u16string_view packPath);
    /// False when the pack read last could not be read at all: there is no list to show, only
    /// its message. An empty pack, or one whose directory breaks off after some entries, has one.
    bool hasContents() const { return m_hasContents; }
    /// Shows the pack read last in place of the one shown: its title (marked when the list is
    /// partial), its rows in the order the list is sorted by, none selected, nothing playing and
    /// no marks.
    void show();
    /// Reads and shows the pack at `packPath` in place of the one shown, then shows the message
    /// of a read that failed over the window.
    void openPack(std::u16string_view packPath);
    /// The pack shown.
    const std::u16string& packPath() const { return m_packPath; }
    /// The marks of the pack shown.
    PackEdits& edits() { return *m_edits; }

    // The list.

    std::size_t rowCount() const { return m_rows.size(); }
    /// The row at `row` of the list as the pack has it, marks aside.
    const ContentsRow& row(std::size_t row) const { return m_rows[row]; }
    /// The text of the cell at `row` of the list in `column`.
    std::u16string cellText(std::size_t row, ContentsColumn column) const;
    /// What `column`'s width is measured by (contentsWidthSamples).
    std::vector<std::u16string> widthSamples(ContentsColumn column) const;
    /// Sorts the rows by `column`, rows that tie keeping their order, and keeps that order for
    /// packs shown later. Returns, for each row before, the row it is at now: the selection stays
    /// with its entries.
    std::vector<std::size_t> sort(ContentsColumn column, bool ascending);
    /// A click on `column`'s title: the column sorted by already turns its order round, another
    /// one sorts from the smallest. Returns what sort() does.
    std::vector<std::size_t> sortBy(ContentsColumn column);
    ContentsColumn sortColumn() const { return m_sortColumn; }
    bool ascending() const { return m_ascending; }

    // What can be used.

    /// The commands enabled while `selected` rows are selected.
    EnabledCommands enabledCommands(const std::vector<std::size_t>& selected) const;
    /// The selection changed: the window enables what it can use now.
    void selectionChanged();
    /// The marks changed: whatever plays stops (it may no longer be what the row holds), and the
    /// window shows the rows and what it can use anew; rows of added entries come or go, which
    /// shows the list anew.
    void marksChanged();
    /// The name of the entry at `row` as it will be saved, without marks: the one edited by
    /// 名前の変更.
    std::u16string entryName(std::size_t row) const;
    /// Whether the row at `row` is marked to be removed, which the list shows greyed.
    bool rowRemoved(std::size_t row) const;
    /// The index of the pack's last entry; added entries come after it.
    std::int32_t lastEntry() const { return m_lastEntry; }

    // Playing.

    /// 再生 (or a double click): plays the selected row, when one alone is selected.
    void playSelected();
    /// Plays the entry at `row` of the list, or its replacement where it is marked, in place of
    /// what plays; a sound that cannot be played or will not start shows why.
    void playRow(std::size_t row);
    /// 停止: stops what plays.
    void stop();
    /// The entry playing, until it is stopped or plays to its end.
    std::optional<std::int32_t> playingEntry() const { return m_playback.playingEntry(); }

    // Extracting.

    /// 選択したファイルを取り出す: stops what plays, then extracts the selected rows' entries.
    void extractSelected();

private:
    /// Shows what plays: the marked row and the stop button.
    void showPlaying();
    void showCommands();
    /// The window's selected rows that the rows have.
    std::vector<std::size_t> selectedRows() const;

    ContentsWindow& m_window;
    FileSystem& m_fileSystem;
    Playback m_playback;
    std::u16string m_packPath;
    std::vector<ContentsRow> m_rows;
    std::unique_ptr<PackEdits> m_edits;
    std::vector<std::u16string> m_formatTexts; ///< every format the rows show, each once
    std::int32_t m_lastEntry = 0;
    bool m_hasContents = false;
    bool m_partial = false; ///< the rows are those before the directory broke off
    ContentsColumn m_sortColumn = ContentsColumn::Index;
    bool m_ascending = true;

    /// What read() read, until show() shows it.
    struct Read {
        std::u16string packPath;
        PackContents contents;
        std::unique_ptr<PackEdits> edits;
    };
    std::optional<Read> m_read;
};

} // namespace echorift
