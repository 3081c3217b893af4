#include "pack/PackPlan.h"

#include "pack/DirectoryWalk.h"
#include "pack/ReplacementFile.h"
#include "pack/WaveInfo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace echorift {
namespace {

constexpr std::int64_t LargestValue = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t CompareChunk = std::size_t{64} << 10;

std::int64_t roundUp(std::int64_t position, std::int64_t alignment) {
    return (position + alignment - 1) / alignment * alignment;
}

std::string formatOrDash(const std::string& format) {
    return format.empty() ? std::string("-") : format;
}

// A read that fails for a reason of the system's is a read error; one that only finds the file
// ending sooner than it did means that the file changed.
PackFailure readFailure(PackFailureKind unreadable, PackFailureKind changed,
                        const std::filesystem::path& file, const InputFile& input) {
    if (const std::error_code error = input.lastError())
        return {unreadable, file, error};
    return {changed, file};
}

} // namespace

PackFailure packReadFailure(const std::filesystem::path& pack, const InputFile& input) {
    return readFailure(PackFailureKind::PackUnreadable, PackFailureKind::PackChanged, pack, input);
}

PackFailure replacementReadFailure(const std::filesystem::path& file, const InputFile& input) {
    return readFailure(PackFailureKind::ReplacementUnreadable, PackFailureKind::ReplacementChanged,
                       file, input);
}

PackPlan::PackPlan(std::filesystem::path pack, FileSystem& fileSystem)
    : m_pack(std::move(pack)), m_fileSystem(fileSystem) {}

std::int64_t PackPlan::newSize() const {
    return m_packSize + (m_splices.empty() ? 0 : m_splices.back().shiftAfter);
}

PackFailure PackPlan::packFailure(PackFailureKind kind, std::int32_t entry,
                                  std::int32_t otherEntry) const {
    return {kind, m_pack, {}, entry, otherEntry};
}

std::optional<PackFailure> PackPlan::make(const std::vector<Replacement>& replacements) {
    m_ready = false;
    m_replaced.clear();
    m_splices.clear();
    m_compareBuffer.resize(2 * CompareChunk);
    Opened<InputFile> opened = m_fileSystem.openForReading(m_pack);
    if (!opened.file)
        return PackFailure{PackFailureKind::PackUnopenable, m_pack, opened.error};
    InputFile& pack = *opened.file;
    const std::optional<std::int64_t> size = pack.size();
    if (!size)
        return PackFailure{PackFailureKind::PackUnreadable, m_pack, pack.lastError()};
    m_packSize = *size;
    if (std::optional<PackFailure> failure = readDirectory(pack, replacements))
        return failure;

    // Replacements that only give back what extraction wrote change nothing.
    std::vector<Planned> changing;
    for (Planned& planned : m_planned) {
        ReplacedEntry report;
        if (std::optional<PackFailure> failure = checkReplacement(pack, planned, report))
            return failure;
        if (!report.unchanged)
            changing.push_back(planned);
        m_replaced.push_back(std::move(report));
    }
    m_planned = std::move(changing);
    if (std::optional<PackFailure> failure = layOut(pack))
        return failure;
    m_ready = true;
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::readDirectory(InputFile& pack,
                                                   const std::vector<Replacement>& replacements) {
    std::vector<Replacement> wanted = replacements;
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Replacement& a, const Replacement& b) { return a.index < b.index; });
    for (std::size_t i = 1; i < wanted.size(); ++i)
        if (wanted[i].index == wanted[i - 1].index)
            return PackFailure{PackFailureKind::EntryGivenTwice, {}, {}, wanted[i].index};

    DirectoryWalk walk(pack);
    const std::optional<std::int32_t> entryCount = walk.start();
    if (!entryCount) {
        if (const std::error_code error = pack.lastError())
            return PackFailure{PackFailureKind::PackUnreadable, m_pack, error};
        return packFailure(PackFailureKind::PackTooShort);
    }
    DirectoryHash hash;
    unsigned char countBytes[EntryCountSize];
    writeInt32LittleEndian(*entryCount, countBytes);
    hash.add(countBytes, sizeof countBytes);

    m_planned.clear();
    m_records = 0;
    m_entryRecords = 0;
    m_alignment = LargestAlignment;
    m_lowestOffset = std::numeric_limits<std::int64_t>::max();
    m_highestOffset = 0;
    std::size_t next = 0;
    for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
         step = walk.next()) {
        if (step.kind == DirectoryStep::Kind::Unreadable) {
            if (const std::error_code error = pack.lastError())
                return PackFailure{PackFailureKind::PackUnreadable, m_pack, error};
            return packFailure(PackFailureKind::DirectoryCut);
        }
        m_records = step.index;
        hash.add(step.record);
        if (step.kind == DirectoryStep::Kind::Terminator)
            break;
        m_entryRecords = step.index;
        const PackDirectoryEntry& record = step.record;
        if (record.offset < 0 || std::int64_t{record.offset} + record.size > m_packSize)
            return packFailure(PackFailureKind::EntryOutsidePack, step.index);
        m_lowestOffset = std::min<std::int64_t>(m_lowestOffset, record.offset);
        m_highestOffset = std::max<std::int64_t>(m_highestOffset, record.offset);
        while (record.offset % m_alignment != 0)
            m_alignment /= 2;
        if (next < wanted.size() && wanted[next].index == step.index) {
            m_planned.push_back({step.index, record, wanted[next].file});
            ++next;
        }
    }
    m_directoryEnd = directoryRecordPosition(m_records + 1);
    m_directoryHash = hash.value();
    if (next < wanted.size())
        return packFailure(PackFailureKind::NoSuchEntry, wanted[next].index);
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::checkReplacement(InputFile& pack, Planned& planned,
                                                      ReplacedEntry& report) {
    const PackDirectoryEntry& record = planned.record;
    report.index = planned.index;
    report.name = displayName(record).utf8;
    report.file = planned.file;
    report.oldSize = record.size;
    const EntryHeader header = readEntryHeader(pack, record);
    if (header.wave)
        report.oldFormat = formatDescription(*header.wave);

    const ReplacementFile replacement = openReplacement(m_fileSystem, planned.file);
    if (replacement.failure)
        return replacement.failure;
    InputFile& file = *replacement.file;
    planned.newSize = replacement.size;
    report.newSize = planned.newSize;

    PackDirectoryEntry whole;
    whole.size = planned.newSize;
    const WaveInfo wave = inspectWave(file, whole);
    report.newFormat = formatDescription(wave);
    if (!sameFormat(header.wave ? &*header.wave : nullptr, &wave))
        report.warnings.push_back("format differs: entry " + formatOrDash(report.oldFormat) +
                                  ", file " + formatOrDash(report.newFormat));

    if (planned.newSize != record.size)
        return std::nullopt;
    // The file is the entry unchanged when it holds the entry's bytes, with bytes 4 to 7 either
    // as in the pack or set to the entry's size as extraction sets them.
    const auto extracted = outputPrefix(record.size);
    char* const fromPack = m_compareBuffer.data();
    char* const fromFile = m_compareBuffer.data() + CompareChunk;
    if (!pack.seek(record.offset))
        return packReadFailure(m_pack, pack);
    if (!file.seek(0))
        return replacementReadFailure(planned.file, file);
    for (std::int64_t done = 0; done < record.size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(record.size - done, CompareChunk));
        if (!pack.readExact(fromPack, chunk))
            return packReadFailure(m_pack, pack);
        if (!file.readExact(fromFile, chunk))
            return replacementReadFailure(planned.file, file);
        if (done == 0 && std::memcmp(fromFile + 4, extracted.data() + 4, 4) == 0)
            std::memcpy(fromFile + 4, fromPack + 4, 4);
        if (std::memcmp(fromPack, fromFile, chunk) != 0)
            return std::nullopt;
        done += static_cast<std::int64_t>(chunk);
    }
    report.unchanged = true;
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::layOut(InputFile& pack) {
    if (m_planned.empty())
        return std::nullopt;
    if (m_lowestOffset < m_directoryEnd)
        return packFailure(PackFailureKind::DataInsideDirectory);

    // Replacements of the same bytes form one group; groups must not overlap.
    struct Group {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::vector<std::size_t> members;
        bool kept = false; ///< An entry that stays shares the bytes, so they stay too.
    };
    std::vector<std::size_t> order(m_planned.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const PackDirectoryEntry& x = m_planned[a].record;
        const PackDirectoryEntry& y = m_planned[b].record;
        return std::pair(x.offset, x.size) < std::pair(y.offset, y.size);
    });
    std::vector<Group> groups;
    for (const std::size_t i : order) {
        const PackDirectoryEntry& record = m_planned[i].record;
        const std::int64_t start = record.offset;
        const std::int64_t end = start + record.size;
        if (!groups.empty() && groups.back().start == start && groups.back().end == end) {
            groups.back().members.push_back(i);
            continue;
        }
        if (!groups.empty() && groups.back().end > start)
            return packFailure(PackFailureKind::EntriesOverlap,
                               m_planned[groups.back().members[0]].index, m_planned[i].index);
        groups.push_back({start, end, {i}});
    }

    // Every entry that stays must lie wholly outside the replaced bytes, or share them exactly.
    DirectoryWalk walk(pack);
    walk.start();
    for (DirectoryStep step = walk.next(); step.kind == DirectoryStep::Kind::Entry;
         step = walk.next()) {
        if (findPlanned(step.index) != nullptr)
            continue;
        const std::int64_t start = step.record.offset;
        const std::int64_t end = start + step.record.size;
        const auto group = std::upper_bound(
            groups.begin(), groups.end(), start,
            [](std::int64_t position, const Group& g) { return position < g.end; });
        if (group == groups.end() || group->start >= end)
            continue;
        if (group->start != start || group->end != end)
            return packFailure(PackFailureKind::EntrySharesPart, step.index,
                               m_planned[group->members[0]].index);
        group->kept = true;
    }

    std::int64_t shift = 0;
    for (const Group& group : groups) {
        Splice splice;
        splice.from = group.kept ? group.end : group.start;
        splice.to = group.end;
        splice.newStart = splice.from + shift;
        std::int64_t at = splice.from;
        for (const std::size_t i : group.members) {
            at = roundUp(at, m_alignment);
            m_planned[i].newOffset = splice.newStart + (at - splice.from);
            if (m_planned[i].newOffset > LargestValue)
                return packFailure(PackFailureKind::OffsetTooLarge, m_planned[i].index);
            at += m_planned[i].newSize;
            splice.members.push_back(i);
        }
        // Whatever follows keeps its alignment: it moves by a multiple of it.
        if (splice.to < m_packSize)
            at += ((splice.to - at) % m_alignment + m_alignment) % m_alignment;
        splice.length = at - splice.from;
        shift += splice.length - (splice.to - splice.from);
        splice.shiftAfter = shift;
        m_splices.push_back(std::move(splice));
    }
    if (m_highestOffset >= m_directoryEnd && newOffsetOf(m_highestOffset) > LargestValue)
        return packFailure(PackFailureKind::OffsetTooLarge);
    return std::nullopt;
}

std::int64_t PackPlan::newOffsetOf(std::int64_t offset) const {
    // Splices that end at or before the offset move it; their ends rise with their starts.
    const auto after = std::upper_bound(
        m_splices.begin(), m_splices.end(), offset,
        [](std::int64_t position, const Splice& splice) { return position < splice.to; });
    return after == m_splices.begin() ? offset : offset + std::prev(after)->shiftAfter;
}

const PackPlan::Planned* PackPlan::findPlanned(std::int32_t index) const {
    // Planned in directory order.
    const auto found = std::lower_bound(
        m_planned.begin(), m_planned.end(), index,
        [](const Planned& planned, std::int32_t wanted) { return planned.index < wanted; });
    return found != m_planned.end() && found->index == index ? &*found : nullptr;
}

} // namespace echorift
