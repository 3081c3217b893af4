#include "ui/editor/PackEdits.h"

#include "pack/ReplacementFile.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/WindowTexts.h"

#include <filesystem>
#include <new>

namespace echorift {

PackEdits::PackEdits(std::u16string packPath, FileSystem& fileSystem)
    : m_packPath(std::move(packPath)), m_fileSystem(fileSystem) {
    // A pack that cannot be planned as it is now cannot be saved: a save shows why.
    PackWriter writer(std::filesystem::path(m_packPath), m_fileSystem);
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

    PackDirectoryEntry whole;
    whole.size = replacement.size;
    EditMark mark{std::u16string(file), readContentsRow(*replacement.file, row.index, whole)};
    mark.row.name = row.name;
    MarkResult result{true, std::nullopt, {}, std::u16string(file)};
    if (!sameFormat(row.riff ? &row.wave : nullptr, mark.row.riff ? &mark.row.wave : nullptr))
        result.warning = std::u16string(texts::FormatDiffersMessage) + u"\n" +
                         std::u16string(texts::EntryFormatLabel) + row.formatText + u"\n" +
                         std::u16string(texts::FileFormatLabel) + mark.row.formatText;
    m_marks.insert_or_assign(row.index, std::move(mark));
    return result;
}

void PackEdits::unmark(std::int32_t index) {
    m_marks.erase(index);
}

const EditMark* PackEdits::markOf(std::int32_t index) const {
    const auto found = m_marks.find(index);
    return found == m_marks.end() ? nullptr : &found->second;
}

const ContentsRow& PackEdits::shownRow(const ContentsRow& row) const {
    const EditMark* mark = markOf(row.index);
    return mark != nullptr ? mark->row : row;
}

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

std::u16string editedNameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry,
                                  const PackEdits& edits) {
    std::u16string text = nameCellText(row, playingEntry);
    if (edits.markOf(row.index) != nullptr)
        text.insert(0, texts::ReplacedMark);
    return text;
}

} // namespace echorift
