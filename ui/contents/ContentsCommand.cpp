/*
 * Drives the contents window. read() loads a pack into a pending Read, and show() moves that into
 * the shown state (rows, edits, last entry index, distinct formats) and sorts it. The window's
 * events then come back through sort, selection, mark, play and extract calls. m_rows is kept in
 * the list's sorted order, so a row number is a position in m_rows, while an entry is found by its
 * index field. Playback reports changes through showPlaying, which redraws the cells and sets
 * which commands are enabled.
 */
#include "ui/contents/ContentsCommand.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace echorift {

ContentsCommand::ContentsCommand(ContentsWindow& window, SoundOutput& output,
                                 FileSystem& fileSystem)
    : m_window(window), m_fileSystem(fileSystem), m_playback(output, [this] { showPlaying(); }) {}

std::u16string ContentsCommand::read(std::u16string_view packPath) {
    Read read{std::u16string(packPath), readPackContents(packPath, m_fileSystem), nullptr};
    // The edits are made for the pack just read, so the shown pack's marks stay as they are until
    // show() swaps them in.
    read.edits = std::make_unique<PackEdits>(read.packPath, m_fileSystem);
    // A failed read that still produced rows (a directory that broke off) has contents; only a
    // failure with no rows leaves nothing to list.
    m_hasContents = read.contents.failure.empty() || !read.contents.rows.empty();
    std::u16string failure = read.contents.failure;
    m_read = std::move(read);
    return failure;
}

void ContentsCommand::show() {
    if (!m_read)
        return;
    m_playback.stop();
    // Moving out of m_read before reset() hands the rows and edits over without copying; the
    // earlier pack's edits are destroyed when m_edits is assigned.
    m_packPath = std::move(m_read->packPath);
    m_rows = std::move(m_read->contents.rows);
    m_partial = m_read->contents.partial;
    m_edits = std::move(m_read->edits);
    m_read.reset();
    m_lastEntry = 0;
    // The highest index read is the pack's last entry; marksChanged treats any row above it as an
    // added entry.
    for (const ContentsRow& row : m_rows)
        m_lastEntry = std::max(m_lastEntry, row.index);
    m_formatTexts = distinctFormatTexts(m_rows);
    // The sort column and order kept from earlier packs apply to this one.
    sortContents(m_rows, m_sortColumn, m_ascending);
    m_window.showRows(contentsTitle(m_packPath, m_partial), m_rows.size());
    showPlaying();
}

void ContentsCommand::openPack(std::u16string_view packPath) {
    const std::u16string failure = read(packPath);
    // show() runs even when the read failed, so the window drops the previous pack and shows
    // whatever rows came back.
    show();
    if (!failure.empty())
        m_window.showFailure(failure);
}

std::u16string ContentsCommand::cellText(std::size_t row, ContentsColumn column) const {
    // Cells are asked for as they are drawn, so their text follows the current playback and marks
    // without a stored copy.
    return contentsCellText(m_rows[row], column, m_playback.playingEntry(), *m_edits);
}

std::vector<std::u16string> ContentsCommand::widthSamples(ContentsColumn column) const {
    return contentsWidthSamples(column, m_formatTexts);
}

std::vector<std::size_t> ContentsCommand::sort(ContentsColumn column, bool ascending) {
    m_sortColumn = column;
    m_ascending = ascending;
    // Old positions are mapped to new ones through each row's entry index: rows with indices 3, 1,
    // 2 sorted ascending give rowNow {2, 0, 1}.
    std::unordered_map<std::int32_t, std::size_t> rowBefore;
    rowBefore.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        rowBefore.emplace(m_rows[row].index, row);
    sortContents(m_rows, column, ascending);
    std::vector<std::size_t> rowNow(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        rowNow[rowBefore.at(m_rows[row].index)] = row;
    return rowNow;
}

std::vector<std::size_t> ContentsCommand::sortBy(ContentsColumn column) {
    // Clicking Size while the list is sorted by Size ascending sorts it descending; clicking Name
    // then sorts by Name ascending.
    return sort(column, column == m_sortColumn ? !m_ascending : true);
}

EnabledCommands ContentsCommand::enabledCommands(const std::vector<std::size_t>& selected) const {
    EnabledCommands enabled;
    // Stop depends only on playback, so it is set before the check for edits.
    enabled.stop = m_playback.playingEntry().has_value();
    // There are no edits until show() has run, so every command but stop stays off.
    if (m_edits == nullptr)
        return enabled;
    const bool one = selected.size() == 1;
    // Play tests the row as the edits show it, so a replaced entry can be played when its
    // replacement is RIFF.
    enabled.play = one && m_edits->shownRow(m_rows[selected.front()]).riff;
    enabled.replace = one;
    enabled.undo = std::any_of(selected.begin(), selected.end(), [this](std::size_t row) {
        return m_edits->isMarked(m_rows[row].index);
    });
    enabled.add = true;
    enabled.remove = !selected.empty();
    enabled.rename = one;
    enabled.extract = !selected.empty();
    enabled.saveAs = !m_edits->empty();
    return enabled;
}

void ContentsCommand::selectionChanged() {
    showCommands();
}

void ContentsCommand::marksChanged() {
    m_playback.stop();
    // The rows of added entries come and go with their marks.
    const std::size_t before = m_rows.size();
    // Added rows are dropped and taken afresh from the edits, so both new adds and undone adds
    // come out right.
    std::erase_if(m_rows, [this](const ContentsRow& row) { return row.index > m_lastEntry; });
    const std::vector<ContentsRow> added = m_edits->addedRows();
    m_rows.insert(m_rows.end(), added.begin(), added.end());
    // The list is re-sorted and shown anew only when the count changed; otherwise showPlaying just
    // redraws the cells and commands.
    if (m_rows.size() != before) {
        sortContents(m_rows, m_sortColumn, m_ascending);
        m_window.showRows(contentsTitle(m_packPath, m_partial), m_rows.size());
    }
    showPlaying();
}

std::u16string ContentsCommand::entryName(std::size_t row) const {
    const ContentsRow& listed = m_rows[row];
    // A pending rename wins over the shown name, which may come from a replacement.
    if (const std::u16string* name = m_edits->newName(listed.index))
        return *name;
    return m_edits->shownRow(listed).name;
}

bool ContentsCommand::rowRemoved(std::size_t row) const {
    // A row past the end counts as not removed.
    return row < m_rows.size() && m_edits->isRemoved(m_rows[row].index);
}

void ContentsCommand::playSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    // With no row or several rows selected, nothing plays.
    if (rows.size() == 1)
        playRow(rows.front());
}

void ContentsCommand::playRow(std::size_t row) {
    if (row >= m_rows.size())
        return;
    const ContentsRow& listed = m_rows[row];
    const std::u16string failure =
        m_playback.play(m_edits->soundSource(listed), m_edits->shownRow(listed));
    showPlaying();
    // The cells are redrawn before the message box, so the list already shows what plays, or that
    // nothing does.
    if (!failure.empty())
        m_window.showFailure(failure);
}

void ContentsCommand::stop() {
    m_playback.stop();
    showPlaying();
}

void ContentsCommand::extractSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty())
        return;
    EntrySelection chosen;
    for (const std::size_t row : rows)
        chosen.addIndex(m_rows[row].index);
    stop();
    m_window.extractEntries(chosen);
}

void ContentsCommand::showPlaying() {
    m_window.showCells();
    showCommands();
}

void ContentsCommand::showCommands() {
    m_window.enableCommands(enabledCommands(selectedRows()));
}

std::vector<std::size_t> ContentsCommand::selectedRows() const {
    // A list that has not caught up with the rows yet may name rows they no longer have.
    std::vector<std::size_t> rows = m_window.selectedRows();
    // Dropping positions past the end lets callers index m_rows with every position returned.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](std::size_t row) { return row >= m_rows.size(); }),
               rows.end());
    return rows;
}

} // namespace echorift
