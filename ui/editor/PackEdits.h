#pragma once

#include "pack/PackFailure.h"
#include "pack/PackWriter.h"
#include "platform/FileSystem.h"
#include "ui/contents/PackContents.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// An entry marked to be replaced: the file and the entry as it would be.
struct EditMark {
    std::u16string file;
    ContentsRow row; ///< The file's size, format and length under the entry's index and name.
};

/// What marking an entry came to.
struct MarkResult {
    bool marked = false;
    /// Why the file is refused, with the file and the system's reason; nothing when it is not.
    std::optional<PackFailure> refusal;
    /// The warning of a format change; empty when there is none.
    std::u16string warning;
    std::u16string file; ///< The file marked or refused.
};

/// The contents window's marks: which of the pack's entries are to be replaced by which files,
/// removed or renamed, and which files are to be added as entries after them. An added entry's
/// row has an index past the pack's entries, in the order the files were added.
class PackEdits {
public:
    /// Takes note of the pack at `packPath` as it is now, to tell later whether it changed; keeps
    /// why where it cannot (also when memory runs out).
    explicit PackEdits(std::u16string packPath, FileSystem& fileSystem = localFileSystem());

    /// Marks `row`'s entry to be replaced by `file`, in place of an earlier mark; a file that
    /// cannot be read, is empty, too large or no RIFF/WAVE file is refused as the writer would
    /// refuse it, one of another format is taken with a warning.
    MarkResult mark(const ContentsRow& row, std::u16string_view file);
    /// Marks `file` to be added as an entry named as the file, after the pack's `entryCount`
    /// entries and the files added before; refused as mark() refuses, and where its name does
    /// not fit an entry. The mark's row is the new entry's.
    MarkResult add(std::int32_t entryCount, std::u16string_view file);
    /// Marks `index`'s entry to be removed, in place of its other marks; an added one is taken
    /// away.
    void markRemoved(std::int32_t index);
    /// Marks `row`'s entry to be named `name`; refuses a name that does not fit an entry, with
    /// its bytes (see nameRefusalText).
    std::optional<PackFailure> rename(const ContentsRow& row, std::u16string_view name);
    /// Takes every mark of `index` away; an added entry goes.
    void unmark(std::int32_t index);
    bool empty() const {
        return m_marks.empty() && m_added.empty() && m_removed.empty() && m_names.empty();
    }
    /// The replacement or addition marked for `index`, or null.
    const EditMark* markOf(std::int32_t index) const;
    bool isAdded(std::int32_t index) const { return m_added.count(index) != 0; }
    bool isRemoved(std::int32_t index) const { return m_removed.count(index) != 0; }
    /// The new name marked for `index`, or null.
    const std::u16string* newName(std::int32_t index) const;
    /// Whether `index` has any mark.
    bool isMarked(std::int32_t index) const;
    /// The rows of the entries to be added, in their order.
    std::vector<ContentsRow> addedRows() const;

    /// The row as the window shows it: the replacement's where one is marked.
    const ContentsRow& shownRow(const ContentsRow& row) const;
    /// The file the row's sound is played from: its replacement, or the pack.
    std::u16string_view soundSource(const ContentsRow& row) const;
    std::vector<Replacement> replacements() const;
    /// Every mark as the writer takes it.
    PackChanges changes() const;
    const std::u16string& packPath() const { return m_packPath; }
    /// The pack's length and directory when it was opened; none when it could not be read.
    const std::optional<PackWriter::PackState>& packAsOpened() const { return m_packAsOpened; }
    /// Why the pack could not be taken note of when it was opened; nothing when it was.
    const std::optional<PackFailure>& openFailure() const { return m_openFailure; }
    FileSystem& fileSystem() const { return m_fileSystem; }

private:
    std::u16string m_packPath;
    FileSystem& m_fileSystem;
    std::optional<PackWriter::PackState> m_packAsOpened;
    std::optional<PackFailure> m_openFailure;
    std::map<std::int32_t, EditMark> m_marks;
    std::map<std::int32_t, EditMark> m_added;
    std::set<std::int32_t> m_removed;
    std::map<std::int32_t, std::u16string> m_names;
};

/// The text of a row's name cell: marked while the entry plays, and where it is to be replaced,
/// added or removed; a new name in place of the old.
std::u16string editedNameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry,
                                  const PackEdits& edits);

} // namespace echorift
