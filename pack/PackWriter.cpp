#include "pack/PackWriter.h"

#include "pack/DirectoryWalk.h"
#include "pack/WaveInfo.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>

namespace echorift {
namespace {

constexpr std::int64_t LargestValue = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t CopyBufferSize = std::size_t{1} << 20;
constexpr std::size_t CompareChunk = std::size_t{64} << 10;
constexpr std::int32_t BlockRecords = 2048;
constexpr std::array<char, PackWriter::LargestAlignment> Zeros{};
// A write that is heard goes in steps of a few milliseconds, well within one picture of the
// window that shows it: a step that took longer than the first is halved, a whole one quicker
// than the second doubled.
constexpr std::chrono::milliseconds LongStep{8};
constexpr std::chrono::milliseconds ShortStep{2};
constexpr std::int64_t LargestStep = std::int64_t{1} << 30;

/// FNV-1a over the directory, so that a second reading can tell whether it is still the same.
class DirectoryHash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001B3ULL;
    }
    void add(const PackDirectoryEntry& record) {
        const auto bytes = encodeDirectoryEntry(record);
        add(bytes.data(), bytes.size());
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ULL;
};

std::int64_t roundUp(std::int64_t position, std::int64_t alignment) {
    return (position + alignment - 1) / alignment * alignment;
}

bool sameFormat(const std::optional<WaveInfo>& a, const std::optional<WaveInfo>& b) {
    const bool aHas = a && a->formatTag;
    const bool bHas = b && b->formatTag;
    if (!aHas || !bHas)
        return aHas == bHas;
    return a->formatTag == b->formatTag && a->channels == b->channels &&
           a->sampleRate == b->sampleRate && a->bitsPerSample == b->bitsPerSample;
}

std::string formatOrDash(const std::string& format) {
    return format.empty() ? std::string("-") : format;
}

} // namespace

PackWriter::PackWriter(std::filesystem::path pack, FileSystem& fileSystem)
    : m_pack(std::move(pack)), m_fileSystem(fileSystem) {}

std::int64_t PackWriter::newSize() const {
    return m_packSize + (m_splices.empty() ? 0 : m_splices.back().shiftAfter);
}

std::string PackWriter::plan(const std::vector<Replacement>& replacements) {
    m_ready = false;
    m_replaced.clear();
    m_splices.clear();
    m_buffer.resize(CopyBufferSize);
    const std::unique_ptr<InputFile> pack = m_fileSystem.openForReading(m_pack).file;
    if (!pack)
        return utf8FromPath(m_pack) + ": cannot be opened";
    const std::optional<std::int64_t> size = pack->size();
    if (!size)
        return utf8FromPath(m_pack) + ": cannot be read";
    m_packSize = *size;
    if (std::string failure = readDirectory(*pack, replacements); !failure.empty())
        return failure;

    // Replacements that only give back what extraction wrote change nothing.
    std::vector<Planned> changing;
    for (Planned& planned : m_planned) {
        ReplacedEntry report;
        if (std::string failure = checkReplacement(*pack, planned, report); !failure.empty())
            return failure;
        if (!report.unchanged)
            changing.push_back(planned);
        m_replaced.push_back(std::move(report));
    }
    m_planned = std::move(changing);
    if (std::string failure = layOut(*pack); !failure.empty())
        return failure;
    m_ready = true;
    return {};
}

std::string PackWriter::readDirectory(InputFile& pack,
                                      const std::vector<Replacement>& replacements) {
    const std::string packName = utf8FromPath(m_pack);
    std::vector<Replacement> wanted = replacements;
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Replacement& a, const Replacement& b) { return a.index < b.index; });
    for (std::size_t i = 1; i < wanted.size(); ++i)
        if (wanted[i].index == wanted[i - 1].index)
            return "entry " + std::to_string(wanted[i].index) + " is given more than once";

    DirectoryWalk walk(pack);
    const std::optional<std::int32_t> entryCount = walk.start();
    if (!entryCount)
        return packName + ": too short to be a pack";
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
        if (step.kind == DirectoryStep::Kind::Unreadable)
            return packName + ": the directory runs past the end of the pack";
        m_records = step.index;
        hash.add(step.record);
        if (step.kind == DirectoryStep::Kind::Terminator)
            break;
        m_entryRecords = step.index;
        const PackDirectoryEntry& record = step.record;
        if (record.offset < 0 || std::int64_t{record.offset} + record.size > m_packSize)
            return packName + ": entry " + std::to_string(step.index) + " lies outside the pack";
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
        return packName + " has no entry " + std::to_string(wanted[next].index);
    return {};
}

std::string PackWriter::checkReplacement(InputFile& pack, Planned& planned, ReplacedEntry& report) {
    const PackDirectoryEntry& record = planned.record;
    const std::string fileName = utf8FromPath(planned.file);
    report.index = planned.index;
    report.name = displayName(record).utf8;
    report.file = planned.file;
    report.oldSize = record.size;
    const EntryHeader header = readEntryHeader(pack, record);
    if (header.wave)
        report.oldFormat = formatDescription(*header.wave);

    const std::unique_ptr<InputFile> file = m_fileSystem.openForReading(planned.file).file;
    if (!file)
        return fileName + ": cannot be opened";
    const std::optional<std::int64_t> size = file->size();
    if (!size)
        return fileName + ": cannot be read";
    if (*size == 0)
        return fileName + ": empty file";
    if (*size > LargestValue)
        return fileName + ": larger than 2,147,483,647 bytes, the most an entry can hold";
    unsigned char head[12];
    if (*size < static_cast<std::int64_t>(sizeof head) || !file->seek(0) ||
        !file->readExact(head, sizeof head))
        return fileName + ": not a RIFF/WAVE file";
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return fileName + ": not a RIFF/WAVE file";
    planned.newSize = static_cast<std::int32_t>(*size);
    report.newSize = planned.newSize;

    PackDirectoryEntry whole;
    whole.size = planned.newSize;
    const std::optional<WaveInfo> wave = inspectWave(*file, whole);
    report.newFormat = formatDescription(*wave);
    if (!sameFormat(header.wave, wave))
        report.warnings.push_back("format differs: entry " + formatOrDash(report.oldFormat) +
                                  ", file " + formatOrDash(report.newFormat));

    if (planned.newSize != record.size)
        return {};
    // The file is the entry unchanged when it holds the entry's bytes, with bytes 4 to 7 either
    // as in the pack or set to the entry's size as extraction sets them.
    const auto extracted = outputPrefix(record.size);
    char* const fromPack = m_buffer.data();
    char* const fromFile = m_buffer.data() + CompareChunk;
    if (!pack.seek(record.offset) || !file->seek(0))
        return fileName + ": cannot be read";
    for (std::int64_t done = 0; done < record.size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(record.size - done, CompareChunk));
        if (!pack.readExact(fromPack, chunk))
            return utf8FromPath(m_pack) + ": cannot be read";
        if (!file->readExact(fromFile, chunk))
            return fileName + ": cannot be read";
        if (done == 0 && std::memcmp(fromFile + 4, extracted.data() + 4, 4) == 0)
            std::memcpy(fromFile + 4, fromPack + 4, 4);
        if (std::memcmp(fromPack, fromFile, chunk) != 0)
            return {};
        done += static_cast<std::int64_t>(chunk);
    }
    report.unchanged = true;
    return {};
}

std::string PackWriter::layOut(InputFile& pack) {
    if (m_planned.empty())
        return {};
    const std::string packName = utf8FromPath(m_pack);
    if (m_lowestOffset < m_directoryEnd)
        return packName + ": an entry's data lies inside the directory, so nothing can move";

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
            return "entries " + std::to_string(m_planned[groups.back().members[0]].index) +
                   " and " + std::to_string(m_planned[i].index) +
                   " overlap in part, so neither can be replaced";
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
            return "entry " + std::to_string(step.index) + " shares part of its data with entry " +
                   std::to_string(m_planned[group->members[0]].index) +
                   ", so that one cannot be replaced";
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
                return "the new pack would need an offset beyond 2,147,483,647 for entry " +
                       std::to_string(m_planned[i].index);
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
        return "the new pack would need an offset beyond 2,147,483,647";
    return {};
}

std::int64_t PackWriter::newOffsetOf(std::int64_t offset) const {
    // Splices that end at or before the offset move it; their ends rise with their starts.
    const auto after = std::upper_bound(
        m_splices.begin(), m_splices.end(), offset,
        [](std::int64_t position, const Splice& splice) { return position < splice.to; });
    return after == m_splices.begin() ? offset : offset + std::prev(after)->shiftAfter;
}

const PackWriter::Planned* PackWriter::findPlanned(std::int32_t index) const {
    // Planned in directory order.
    const auto found = std::lower_bound(
        m_planned.begin(), m_planned.end(), index,
        [](const Planned& planned, std::int32_t wanted) { return planned.index < wanted; });
    return found != m_planned.end() && found->index == index ? &*found : nullptr;
}

std::string PackWriter::writeTo(const std::filesystem::path& destination, WriteProgress* progress) {
    return write(destination, false, progress);
}

std::string PackWriter::writeInPlace(WriteProgress* progress) {
    // A link to the pack is that pack: the file it leads to is replaced, not the link.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(m_pack, error);
    return write(error ? m_pack : target, true, progress);
}

bool PackWriter::advance(std::int64_t count) {
    m_written += count;
    if (m_progress == nullptr || m_progress->carryOn(m_written, newSize()))
        return true;
    m_stopped = true;
    return false;
}

CopyResult PackWriter::copyInSteps(InputFile& source, OutputFile& output, std::int64_t size) {
    const std::span<char> buffer{m_buffer.data(), m_buffer.size()};
    if (m_progress == nullptr) {
        const CopyResult result = output.copyFrom(source, size, buffer);
        m_written += size;
        return result;
    }
    for (std::int64_t done = 0; done < size;) {
        const std::int64_t step = std::min(m_stepSize, size - done);
        const auto start = m_progress->now();
        if (const CopyResult result = output.copyFrom(source, step, buffer);
            result != CopyResult::Copied)
            return result;
        const auto took = m_progress->now() - start;
        if (took > LongStep)
            m_stepSize = std::max<std::int64_t>(CopyBufferSize, m_stepSize / 2);
        else if (step == m_stepSize && took < ShortStep)
            m_stepSize = std::min(LargestStep, m_stepSize * 2);
        done += step;
        if (!advance(step))
            return CopyResult::Copied;
    }
    return CopyResult::Copied;
}

std::string PackWriter::write(const std::filesystem::path& destination, bool overPack,
                              WriteProgress* progress) {
    m_progress = progress;
    m_written = 0;
    m_stepSize = CopyBufferSize;
    m_stopped = false;
    const std::string name = utf8FromPath(destination);
    if (!m_ready)
        return name + ": nothing was planned";
    const PathFacts facts = m_fileSystem.inspect(destination);
    switch (facts.kind) {
    case PathKind::Missing:
    case PathKind::RegularFile:
    case PathKind::Link:
        break;
    case PathKind::ReadOnlyFile:
        return name + ": read-only, so it is not replaced";
    case PathKind::Directory:
        return name + ": a folder, not a file";
    case PathKind::Other:
    case PathKind::Unknown:
        return name + ": cannot be replaced";
    }
    if (!overPack && isThePack(destination, facts))
        return name + ": the pack itself; it is only replaced when asked to be";

    std::unique_ptr<InputFile> pack = m_fileSystem.openForReading(m_pack).file;
    if (!pack)
        return utf8FromPath(m_pack) + ": cannot be opened";
    std::filesystem::path folder = destination.parent_path();
    if (folder.empty())
        folder = ".";
    std::unique_ptr<OutputFile> output = m_fileSystem.createOutput(folder).file;
    if (!output)
        return utf8FromPath(folder) + ": no new file can be made here";
    std::string failure = copyAll(*pack, *output, name);
    // Windows replaces no file that is still open.
    pack.reset();
    if (failure.empty())
        failure = place(*output, destination, overPack);
    if (!failure.empty())
        output->discard();
    return failure;
}

std::string PackWriter::copyAll(InputFile& pack, OutputFile& output, const std::string& name) {
    const std::string changed = utf8FromPath(m_pack) + ": changed while it was being read";
    const std::string unwritten = name + ": cannot be written (is the disk full?)";
    const std::string stopped = name + ": stopped before it was complete";
    if (pack.size() != m_packSize)
        return changed;

    DirectoryHash hash;
    unsigned char countBytes[EntryCountSize];
    if (!pack.seek(0) || !pack.readExact(countBytes, sizeof countBytes))
        return changed;
    hash.add(countBytes, sizeof countBytes);
    if (output.write(countBytes, sizeof countBytes) != sizeof countBytes)
        return unwritten;
    if (!advance(sizeof countBytes))
        return stopped;
    auto* const block = reinterpret_cast<unsigned char*>(m_buffer.data());
    for (std::int32_t first = 1; first <= m_records;) {
        const std::int32_t count = std::min(BlockRecords, m_records - first + 1);
        const std::size_t bytes = static_cast<std::size_t>(count) * DirectoryRecordSize;
        if (!pack.seek(directoryRecordPosition(first)) || !pack.readExact(block, bytes))
            return changed;
        for (std::int32_t i = 0; i < count; ++i) {
            unsigned char* const at = block + static_cast<std::size_t>(i) * DirectoryRecordSize;
            unsigned char record[DirectoryRecordSize];
            std::memcpy(record, at, sizeof record);
            const PackDirectoryEntry entry = parseDirectoryEntry(record);
            hash.add(entry);
            const std::int32_t index = first + i;
            if (index > m_entryRecords)
                continue;
            if (const Planned* planned = findPlanned(index)) {
                writeInt32LittleEndian(static_cast<std::int32_t>(planned->newOffset), at);
                writeInt32LittleEndian(planned->newSize, at + 4);
            } else {
                writeInt32LittleEndian(static_cast<std::int32_t>(newOffsetOf(entry.offset)), at);
            }
        }
        if (output.write(block, bytes) != bytes)
            return unwritten;
        if (!advance(static_cast<std::int64_t>(bytes)))
            return stopped;
        first += count;
    }
    if (hash.value() != m_directoryHash)
        return changed;

    const auto copy = [&](InputFile& source, std::int64_t from, std::int64_t to,
                          const std::string& unread) -> std::string {
        if (from < to && !source.seek(from))
            return unread;
        if (from >= to)
            return {};
        switch (copyInSteps(source, output, to - from)) {
        case CopyResult::Copied:
            if (m_stopped)
                return stopped;
            break;
        case CopyResult::SourceFailed:
            return unread;
        case CopyResult::DestinationFailed:
            return unwritten;
        }
        return {};
    };
    const auto pad = [&](std::int64_t count) {
        if (count <= 0)
            return true;
        m_written += count;
        return output.write(Zeros.data(), static_cast<std::size_t>(count)) ==
               static_cast<std::size_t>(count);
    };

    std::int64_t cursor = m_directoryEnd;
    for (const Splice& splice : m_splices) {
        if (std::string failure = copy(pack, cursor, splice.from, changed); !failure.empty())
            return failure;
        std::int64_t at = 0;
        for (const std::size_t i : splice.members) {
            const Planned& planned = m_planned[i];
            if (!pad(planned.newOffset - splice.newStart - at))
                return unwritten;
            const std::string unread = utf8FromPath(planned.file) + ": changed or unreadable";
            const std::unique_ptr<InputFile> file = m_fileSystem.openForReading(planned.file).file;
            if (!file || file->size() != planned.newSize)
                return unread;
            if (std::string failure = copy(*file, 0, planned.newSize, unread); !failure.empty())
                return failure;
            at = planned.newOffset - splice.newStart + planned.newSize;
        }
        if (!pad(splice.length - at))
            return unwritten;
        cursor = splice.to;
    }
    if (std::string failure = copy(pack, cursor, m_packSize, changed); !failure.empty())
        return failure;
    if (pack.size() != m_packSize)
        return changed;
    return {};
}

bool PackWriter::isThePack(const std::filesystem::path& path) {
    return isThePack(path, m_fileSystem.inspect(path));
}

bool PackWriter::isThePack(const std::filesystem::path& path, const PathFacts& facts) {
    const std::unique_ptr<InputFile> pack = m_fileSystem.openForReading(m_pack).file;
    const std::optional<FileIdentity> packIdentity = pack ? pack->identity() : std::nullopt;
    if (facts.identity && packIdentity)
        return *facts.identity == *packIdentity;
    // Where a look told no identity, the file system is asked for both; where it tells none
    // either, the same place by name is the same file.
    const std::optional<FileIdentity> identity = m_fileSystem.identify(path).identity;
    const std::optional<FileIdentity> packFile = m_fileSystem.identify(m_pack).identity;
    if (identity && packFile)
        return *identity == *packFile;
    return path.lexically_normal() == m_pack.lexically_normal();
}

std::string PackWriter::place(OutputFile& output, const std::filesystem::path& destination,
                              bool overPack) {
    const std::string name = utf8FromPath(destination);
    if (m_fileSystem.inspect(destination).kind == PathKind::Missing) {
        switch (output.placeNew(destination)) {
        case Placement::Placed:
            return {};
        case Placement::Failed:
            return name + ": cannot be put in place";
        case Placement::NameTaken:
            break;
        }
    }
    // Something lies at the name: only a plain file or link is replaced, and the pack only when
    // asked to be.
    const PathFacts existing = m_fileSystem.inspect(destination);
    if (existing.kind != PathKind::RegularFile && existing.kind != PathKind::Link)
        return name + ": cannot be replaced";
    if (!overPack && isThePack(destination, existing))
        return name + ": the pack itself; it is only replaced when asked to be";
    if (!output.placeOver(destination, existing))
        return name + ": cannot be replaced";
    return {};
}

} // namespace echorift
