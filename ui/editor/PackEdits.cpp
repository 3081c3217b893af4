/*
 * Keeps the contents window's marks in four collections keyed by entry index: replacements,
 * additions, removals and new names. mark and add read the chosen file as one entry, so the list
 * can show the entry as it would be. changes gathers all four into the form PackWriter plans from.
 * The constructor plans no changes once, to record the pack's state or why it could not be read,
 * for saveEdits to check later.
 */
#include "ui/editor/PackEdits.h"

#include "pack/EntryName.h"
#include "pack/ReplacementFile.h"
#include "platform/Utf8Path.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace echorift {

PackEdits::PackEdits(std::u16string packPath, FileSystem& fileSystem)
    : m_packPath(std::move(packPath)), m_fileSystem(fileSystem) {
    // A pack that cannot be planned as it is now cannot be saved: a save shows why.
    PackWriter writer(std::filesystem::path(m_packPath), m_fileSystem);
    // Running out of memory while reading the directory is kept as a failure naming the pack,
    // rather than leaving the constructor.
    try {
        m_openFailure = writer.plan(PackChanges{});
    } catch (const std::bad_alloc&) {
        m_openFailure =
            PackFailure{PackFailureKind::OutOfMemory, std::filesystem::path(m_packPath)};
    }
    if (!m_openFailure)
        m_packAsOpened = writer.packState();
}

MarkResult PackEdits::mark(const ContentsRow& row, std::u16string_view file) {
    const ReplacementFile replacement = openReplacement(m_fileSystem, std::filesystem::path(file));
    if (replacement.failure)
        return {false, replacement.failure, {}, std::u16string(file)};

    // The whole file is read as a single entry of its own size, which gives the row the file's
    // size, format and duration; the entry's name is then put back, since a replacement keeps it.
    PackDirectoryEntry whole;
    whole.size = replacement.size;
    EditMark mark{std::u16string(file), readContentsRow(*replacement.file, row.index, whole)};
    mark.row.name = row.name;
    MarkResult result{true, std::nullopt, {}, std::u16string(file)};
    // Each side counts as no sound when it is not RIFF. A mismatch still marks the file, only with
    // a warning that lists both format texts.
    if (!sameFormat(row.riff ? &row.wave : nullptr, mark.row.riff ? &mark.row.wave : nullptr))
        result.warning = std::u16string(texts::FormatDiffersMessage) + u"\n" +
                         std::u16string(texts::EntryFormatLabel) + row.formatText + u"\n" +
                         std::u16string(texts::FileFormatLabel) + mark.row.formatText;
    // insert_or_assign drops any earlier replacement of the same entry.
    m_marks.insert_or_assign(row.index, std::move(mark));
    return result;
}

MarkResult PackEdits::add(std::int32_t entryCount, std::u16string_view file) {
    const std::filesystem::path path(file);
    // An added entry is named after its file, so a name that cannot be encoded refuses it before
    // the file is opened.
    const EncodedName name = encodeEntryName(utf8FromPath(path.filename()));
    if (name.refusal)
        return {false, nameFailure(name, path), {}, std::u16string(file)};
    const ReplacementFile replacement = openReplacement(m_fileSystem, path);
    if (replacement.failure)
        return {false, replacement.failure, {}, std::u16string(file)};
    // The index follows both the pack's entries and the highest added index. With 10 entries and
    // additions at 11 and 12, the next is 13; once 12 is removed, a new file takes 12 again.
    const std::int32_t index =
        std::max(entryCount, m_added.empty() ? 0 : m_added.rbegin()->first) + 1;
    PackDirectoryEntry whole;
    whole.size = replacement.size;
    EditMark mark{std::u16string(file), readContentsRow(*replacement.file, index, whole)};
    mark.row.name = path.filename().u16string();
    m_added.insert_or_assign(index, std::move(mark));
    return {true, std::nullopt, {}, std::u16string(file)};
}

void PackEdits::markRemoved(std::int32_t index) {
    // An added entry has no place in the pack, so removing it just drops the addition; a pack
    // entry also loses its replacement and new name.
    if (m_added.erase(index) != 0)
        return;
    m_marks.erase(index);
    m_names.erase(index);
    m_removed.insert(index);
}

std::optional<PackFailure> PackEdits::rename(const ContentsRow& row, std::u16string_view name) {
    const EncodedName encoded = encodeEntryName(toUtf8(name));
    if (encoded.refusal)
        return nameFailure(encoded, {}, row.index);
    // An added entry's name lives in its row, which changes() passes on as the addition's name, so
    // it never enters m_names.
    if (const auto added = m_added.find(row.index); added != m_added.end()) {
        added->second.row.name = std::u16string(name);
        return std::nullopt;
    }
    // Renaming takes back a removal. A name equal to the row's drops the rename mark instead of
    // storing one that changes nothing.
    m_removed.erase(row.index);
    if (name == row.name)
        m_names.erase(row.index);
    else
        m_names.insert_or_assign(row.index, std::u16string(name));
    return std::nullopt;
}

void PackEdits::unmark(std::int32_t index) {
    // Clears all four collections, so an added entry goes entirely and a pack entry is shown as it
    // was read.
    m_marks.erase(index);
    m_added.erase(index);
    m_removed.erase(index);
    m_names.erase(index);
}

const EditMark* PackEdits::markOf(std::int32_t index) const {
    // Replacements are looked up first, then additions.
    for (const auto* marks : {&m_marks, &m_added})
        if (const auto found = marks->find(index); found != marks->end())
            return &found->second;
    return nullptr;
}

const std::u16string* PackEdits::newName(std::int32_t index) const {
    const auto found = m_names.find(index);
    return found == m_names.end() ? nullptr : &found->second;
}

bool PackEdits::isMarked(std::int32_t index) const {
    return markOf(index) != nullptr || isRemoved(index) || newName(index) != nullptr;
}

std::vector<ContentsRow> PackEdits::addedRows() const {
    std::vector<ContentsRow> rows;
    // The map is ordered by index, so the rows come out in ascending index order.
    for (const auto& [index, mark] : m_added)
        rows.push_back(mark.row);
    return rows;
}

const ContentsRow& PackEdits::shownRow(const ContentsRow& row) const {
    const EditMark* mark = markOf(row.index);
    return mark != nullptr ? mark->row : row;
}

// A row with a replacement or addition plays from that file; any other row plays from the pack.
std::u16string_view PackEdits::soundSource(const ContentsRow& row) const {
    const EditMark* mark = markOf(row.index);
    return mark != nullptr ? std::u16string_view(mark->file) : std::u16string_view(m_packPath);
}

std::vector<Replacement> PackEdits::replacements() const {
    std::vector<Replacement> replacements;
    for (const auto& [index, mark] : m_marks)
        replacements.push_back({index, std::filesystem::path(mark.file)});
    return replacements;
}

// Names are converted from UTF-16 to UTF-8 for the writer; removals come out in ascending index
// order from the set.
PackChanges PackEdits::changes() const {
    PackChanges changes;
    changes.replacements = replacements();
    for (const auto& [index, mark] : m_added)
        changes.additions.push_back({std::filesystem::path(mark.file), toUtf8(mark.row.name)});
    changes.removals.assign(m_removed.begin(), m_removed.end());
    for (const auto& [index, name] : m_names)
        changes.renamings.push_back({index, toUtf8(name)});
    return changes;
}

std::u16string editedNameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry,
                                  const PackEdits& edits) {
    // A rename mark's name is used first; otherwise an added entry's name comes from its mark.
    ContentsRow named = row;
    if (const std::u16string* name = edits.newName(row.index))
        named.name = *name;
    else if (edits.isAdded(row.index))
        named.name = edits.markOf(row.index)->row.name;
    std::u16string text = nameCellText(named, playingEntry);
    // Only one mark is put in front, in this order: added, then removed, then replaced; a row that
    // is only renamed gets none.
    if (edits.isAdded(row.index))
        text.insert(0, texts::AddedMark);
    else if (edits.isRemoved(row.index))
        text.insert(0, texts::RemovedMark);
    else if (edits.markOf(row.index) != nullptr)
        text.insert(0, texts::ReplacedMark);
    return text;
}

} // namespace echorift
