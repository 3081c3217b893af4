#include "ui/editor/PackEdits.h"

#include "ui/playback/EntrySound.h"
#include "ui/text/WindowTexts.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace echorift {
namespace {

bool sameFormat(const ContentsRow& a, const ContentsRow& b) {
    const bool aHas = a.riff && a.wave.formatTag;
    const bool bHas = b.riff && b.wave.formatTag;
    if (!aHas || !bHas)
        return aHas == bHas;
    return a.wave.formatTag == b.wave.formatTag && a.wave.channels == b.wave.channels &&
           a.wave.sampleRate == b.wave.sampleRate && a.wave.bitsPerSample == b.wave.bitsPerSample;
}

MarkResult refused(std::u16string_view message, std::u16string_view file) {
    return {false, std::u16string(message), std::u16string(file)};
}

} // namespace

PackEdits::PackEdits(std::u16string packPath, FileSystem& fileSystem)
    : m_packPath(std::move(packPath)), m_fileSystem(fileSystem) {
    try {
        PackWriter writer(std::filesystem::path(m_packPath), m_fileSystem);
        if (writer.plan({}).empty())
            m_packAsOpened = writer.packState();
    } catch (...) {
        // A pack that could not be read as it is now cannot be saved; the window says why.
        m_packAsOpened.reset();
    }
}

MarkResult PackEdits::mark(const ContentsRow& row, std::u16string_view file) {
    const std::unique_ptr<InputFile> input =
        m_fileSystem.openForReading(std::filesystem::path(file)).file;
    const std::optional<std::int64_t> size = input ? input->size() : std::nullopt;
    if (!size)
        return refused(texts::UnreadableReplacementMessage, file);
    if (*size == 0)
        return refused(texts::EmptyReplacementMessage, file);
    if (*size > std::numeric_limits<std::int32_t>::max())
        return refused(texts::HugeReplacementMessage, file);
    unsigned char head[12];
    if (*size < static_cast<std::int64_t>(sizeof head) || !input->seek(0) ||
        !input->readExact(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return refused(texts::NotWaveReplacementMessage, file);

    PackDirectoryEntry whole;
    whole.size = static_cast<std::int32_t>(*size);
    EditMark mark{std::u16string(file), readContentsRow(*input, row.index, whole)};
    mark.row.name = row.name;
    MarkResult result{true, {}, std::u16string(file)};
    if (!sameFormat(row, mark.row))
        result.message = std::u16string(texts::FormatDiffersMessage) + u"\n" +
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
