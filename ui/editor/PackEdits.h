#pragma once

#include "pack/PackFailure.h"
#include "pack/PackWriter.h"
#include "platform/FileSystem.h"
#include "ui/contents/PackContents.h"

#include <cstdint>
#include <map>
#include <optional>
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

/// The contents window's marks: which of the pack's entries are to be replaced by which files.
class PackEdits {
public:
    /// Takes note of the pack at `packPath` as it is now, to tell later whether it changed; keeps
    /// why where it cannot (also when memory runs out).
    explicit PackEdits(std::u16string packPath, FileSystem& fileSystem = localFileSystem());

    /// Marks `row`'s entry to be replaced by `file`, in place of an earlier mark; a file that
    /// cannot be read, is empty, too large or no RIFF/WAVE file is refused as the writer would
    /// refuse it, one of another format is taken with a warning.
    MarkResult mark(const ContentsRow& row, std::u16string_view file);
    void unmark(std::int32_t index);
    bool empty() const { return m_marks.empty(); }
    const EditMark* markOf(std::int32_t index) const;

    /// The row as the window shows it: the replacement's where one is marked.
    const ContentsRow& shownRow(const ContentsRow& row) const;
    /// The file the row's sound is played from: its replacement, or the pack.
    std::u16string_view soundSource(const ContentsRow& row) const;
    std::vector<Replacement> replacements() const;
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
};

/// The text of a row's name cell: marked while the entry plays, and where it is to be replaced.
std::u16string editedNameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry,
                                  const PackEdits& edits);

} // namespace echorift
