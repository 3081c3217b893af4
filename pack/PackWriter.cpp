/*
 * Writes the planned pack in one pass, and puts it at its destination only once it is complete.
 * `write` resets the run's state and refuses unsuitable destinations. It then opens the pack and a
 * new output in the destination's folder, and hands both to `copyAll` and then `place`. `copyAll`
 * rewrites the entry count and directory records from the plan while hashing the original records,
 * checks that hash and the pack's size against what the plan saw, then copies the bytes between
 * splices from the pack and each replacement file, padding with zeros. Small pieces gather in
 * `m_pending` and leave in writes of about a megabyte, while larger ones go through the output's
 * own copy, in timed steps when a progress listens. Any failure discards the output.
 */
#include "pack/PackWriter.h"

#include "pack/PackFormat.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <system_error>

namespace echorift {
namespace {

// Size of `m_buffer` and the fill level at which `m_pending` is flushed; also the first and the
// smallest step of a timed copy.
constexpr std::size_t CopyBufferSize = std::size_t{1} << 20;
// Directory records fetched per seek and read in `copyAll`; their bytes are read into `m_buffer`.
constexpr std::int32_t BlockRecords = 2048;
// Copies of at most 64 KiB are gathered in `m_pending` instead of being handed to the output's
// copy.
constexpr std::int64_t SmallCopy = std::int64_t{64} << 10;
// A write that is heard goes in steps of a few milliseconds, well within one picture of the
// window that shows it: a step that took longer than the first is halved, a whole one quicker
// than the second doubled.
constexpr std::chrono::milliseconds LongStep{8};
constexpr std::chrono::milliseconds ShortStep{2};
// However fast the copies go, a step never grows beyond 1 GiB.
constexpr std::int64_t LargestStep = std::int64_t{1} << 30;

} // namespace

// `m_plan` is built from `m_pack`, so it relies on `m_pack` being declared and initialised before
// it, as it is.
PackWriter::PackWriter(std::filesystem::path pack, FileSystem& fileSystem)
    : m_pack(std::move(pack)), m_fileSystem(fileSystem), m_plan(m_pack, fileSystem) {}

std::optional<PackFailure> PackWriter::writeTo(const std::filesystem::path& destination,
                                               WriteProgress* progress) {
    // False: writing under another name may never go over the pack itself.
    return write(destination, false, progress);
}

std::optional<PackFailure> PackWriter::writeInPlace(WriteProgress* progress) {
    // A link to the pack is that pack: the file it leads to is replaced, not the link.
    return write(m_fileSystem.followLinks(m_pack), true, progress);
}

// Writes all held bytes in one call and empties `m_pending` even when the write falls short, so a
// failed flush leaves nothing behind to retry.
bool PackWriter::flushPending(OutputFile& output) {
    const bool written = output.write(m_pending.data(), m_pending.size()) == m_pending.size();
    m_pending.clear();
    return written;
}

// `m_written` is counted whether or not a progress listens; the progress sees the running total
// against `newSize()`. Once it declines, `m_stopped` stays set until the next write resets it.
bool PackWriter::advance(std::int64_t count) {
    m_written += count;
    if (m_progress == nullptr || m_progress->carryOn(m_written, newSize()))
        return true;
    m_stopped = true;
    return false;
}

CopyResult PackWriter::copyInSteps(InputFile& source, OutputFile& output, std::int64_t size) {
    const std::span<char> buffer{m_buffer.data(), m_buffer.size()};
    // A small file costs less through the buffer than through the kernel's copy, which needs a
    // pipe of its own for every file.
    if (size <= SmallCopy) {
        // Reads the file straight onto the end of the held bytes, so a run of small files costs
        // one write per megabyte gathered.
        const std::size_t at = m_pending.size();
        m_pending.resize(at + static_cast<std::size_t>(size));
        if (!source.readExact(m_pending.data() + at, static_cast<std::size_t>(size)))
            return CopyResult::SourceFailed;
        // Flushes only once a megabyte has gathered; since `m_pending` reserves `CopyBufferSize +
        // SmallCopy`, one more small piece fits without reallocating.
        if (m_pending.size() >= CopyBufferSize && !flushPending(output))
            return CopyResult::DestinationFailed;
        advance(size); // A stop is told by m_stopped.
        return CopyResult::Copied;
    }
    // Held bytes go out first so that they precede, in the output, the bytes of the direct copy.
    if (!flushPending(output))
        return CopyResult::DestinationFailed;
    // Without a progress the whole range is one copy, and `m_written` is bumped directly since no
    // one is told.
    if (m_progress == nullptr) {
        const CopyResult result = output.copyFrom(source, size, buffer);
        m_written += size;
        return result;
    }
    for (std::int64_t done = 0; done < size;) {
        // Each step is the current step size or what remains: for example, with 1 MiB steps a 2.5
        // MiB file goes as 1, 1, then 0.5 MiB, unless the size changes between steps.
        const std::int64_t step = std::min(m_stepSize, size - done);
        const auto start = m_progress->now();
        if (const CopyResult result = output.copyFrom(source, step, buffer);
            result != CopyResult::Copied)
            return result;
        const auto took = m_progress->now() - start;
        // A slow step halves the size, never below `CopyBufferSize`; only a full-size fast step
        // doubles it, so a short last step cannot grow it. For example, 4 MiB taking 10 ms becomes
        // 2 MiB, and 4 MiB taking 1 ms becomes 8 MiB.
        if (took > LongStep)
            m_stepSize = std::max<std::int64_t>(CopyBufferSize, m_stepSize / 2);
        else if (step == m_stepSize && took < ShortStep)
            m_stepSize = std::min(LargestStep, m_stepSize * 2);
        done += step;
        // A stop still returns Copied; callers learn of it from `m_stopped`.
        if (!advance(step))
            return CopyResult::Copied;
    }
    return CopyResult::Copied;
}

std::optional<PackFailure> PackWriter::refusal(const std::filesystem::path& destination,
                                               const PathFacts& facts, bool overPack) {
    // Missing names, plain files and links may be written; each other kind listed is refused with
    // a failure kind of its own.
    switch (facts.kind) {
    case PathKind::Missing:
    case PathKind::RegularFile:
    case PathKind::Link:
        break;
    case PathKind::ReadOnlyFile:
        return PackFailure{PackFailureKind::DestinationReadOnly, destination,
                           refusalError(Refusal::ReadOnly)};
    case PathKind::Directory:
        return PackFailure{PackFailureKind::DestinationIsFolder, destination,
                           refusalError(Refusal::IsFolder)};
    case PathKind::Other:
        return PackFailure{PackFailureKind::DestinationNotReplaceable, destination,
                           refusalError(Refusal::NotAFile)};
    case PathKind::Unknown:
        return PackFailure{PackFailureKind::DestinationNotReplaceable, destination, facts.error};
    }
    // The comparison with the pack comes only once the kind is acceptable, because it opens the
    // pack; `writeInPlace` skips it through `overPack`.
    if (!overPack && isThePack(destination, facts))
        return PackFailure{PackFailureKind::DestinationIsThePack, destination};
    return std::nullopt;
}

std::optional<PackFailure> PackWriter::write(const std::filesystem::path& destination,
                                             bool overPack, WriteProgress* progress) {
    // Each run starts with fresh counters and the first step size, so `m_stopped` tells only of
    // this run.
    m_progress = progress;
    m_written = 0;
    m_stepSize = CopyBufferSize;
    m_stopped = false;
    // A write needs a successful plan first.
    if (!m_plan.ready())
        return PackFailure{PackFailureKind::NothingPlanned, destination};
    if (std::optional<PackFailure> refused =
            refusal(destination, m_fileSystem.inspect(destination), overPack))
        return refused;

    Opened<InputFile> pack = openPackSource(m_fileSystem, m_pack);
    if (!pack.file)
        return PackFailure{PackFailureKind::PackUnopenable, m_pack, pack.error};
    // A bare file name has an empty parent, so the output is then made in the current folder;
    // either way it sits in the same folder as the name it goes to.
    std::filesystem::path folder = destination.parent_path();
    if (folder.empty())
        folder = ".";
    Opened<OutputFile> output = m_fileSystem.createOutput(folder);
    if (!output.file)
        return PackFailure{PackFailureKind::FolderUnwritable, folder, output.error};
    m_buffer.resize(CopyBufferSize);
    m_pending.clear();
    m_pending.reserve(CopyBufferSize + SmallCopy);
    std::optional<PackFailure> failure = copyAll(*pack.file, *output.file, destination);
    // Windows replaces no file that is still open.
    pack.file.reset();
    if (!failure)
        failure = place(*output.file, destination, overPack);
    // Discarding on any failure, whether from the copy or from placing, leaves the destination
    // untouched.
    if (failure)
        output.file->discard();
    return failure;
}

std::optional<PackFailure> PackWriter::copyAll(InputFile& pack, OutputFile& output,
                                               const std::filesystem::path& destination) {
    // The pack counts as changed when its size or directory differs from what the plan read.
    const PackFailure changed{PackFailureKind::PackChanged, m_pack};
    const auto unwritten = [&] {
        return PackFailure{PackFailureKind::Unwritten, destination, output.lastError()};
    };
    const PackFailure stopped{PackFailureKind::Stopped, destination};
    // The size is checked before anything is read and again at the end, to catch a change made
    // during the copy.
    if (pack.size() != m_plan.packSize())
        return changed;

    DirectoryHash hash;
    unsigned char countBytes[EntryCountSize];
    // The original count is hashed as read, while the new count is written in its place.
    if (!pack.seek(0) || !pack.readExact(countBytes, sizeof countBytes))
        return packReadFailure(m_pack, pack);
    hash.add(countBytes, sizeof countBytes);
    unsigned char newCount[EntryCountSize];
    writeInt32LittleEndian(m_plan.newEntryCount(), newCount);
    if (output.write(newCount, sizeof newCount) != sizeof newCount)
        return unwritten();
    if (!advance(sizeof newCount))
        return stopped;
    // New directory records gather here and go out once per block of original records.
    std::vector<unsigned char> written;
    const auto add = [&](const PackDirectoryEntry& record) {
        const auto bytes = encodeDirectoryEntry(record);
        written.insert(written.end(), bytes.begin(), bytes.end());
    };
    // The new entries' records follow the last entry's, before any terminator.
    const auto addNew = [&] {
        // Planned entries whose index lies past the original entry records are additions; their
        // records take the new offset and size.
        for (const PackPlan::Planned& planned : m_plan.planned()) {
            if (planned.index <= m_plan.entryRecords())
                continue;
            PackDirectoryEntry record = planned.record;
            record.offset = static_cast<std::int32_t>(planned.newOffset);
            record.size = planned.newSize;
            add(record);
        }
    };
    // With no original entries the additions come first, since the hook after the last entry
    // record never runs.
    if (m_plan.entryRecords() == 0)
        addNew();
    auto* const block = reinterpret_cast<unsigned char*>(m_buffer.data());
    const std::int32_t records = m_plan.records();
    // Records are numbered from 1, and `records()` may exceed `entryRecords()`, the rest being
    // kept byte for byte. For example, 5000 records are read as blocks of 2048, 2048 and 904.
    for (std::int32_t first = 1; first <= records;) {
        const std::int32_t count = std::min(BlockRecords, records - first + 1);
        const std::size_t bytes = static_cast<std::size_t>(count) * DirectoryRecordSize;
        if (!pack.seek(directoryRecordPosition(first)) || !pack.readExact(block, bytes))
            return packReadFailure(m_pack, pack);
        for (std::int32_t i = 0; i < count; ++i) {
            unsigned char raw[DirectoryRecordSize];
            std::memcpy(raw, block + static_cast<std::size_t>(i) * DirectoryRecordSize, sizeof raw);
            PackDirectoryEntry record = parseDirectoryEntry(raw);
            // Each record read is hashed, removed and kept ones alike, so that the hash can match
            // the plan's directory hash.
            hash.add(record);
            const std::int32_t index = first + i;
            // Records past the entry records are copied raw, with no changes applied.
            if (index > m_plan.entryRecords()) {
                written.insert(written.end(), std::begin(raw), std::end(raw));
                continue;
            }
            // A removed entry's record is not written.
            if (m_plan.isRemoved(index))
                continue;
            // A replaced entry takes its planned offset and size; any other entry keeps its size
            // and has its offset moved by the size changes before it.
            if (const PackPlan::Planned* planned = m_plan.findPlanned(index)) {
                record.offset = static_cast<std::int32_t>(planned->newOffset);
                record.size = planned->newSize;
            } else {
                record.offset = static_cast<std::int32_t>(m_plan.newOffsetOf(record.offset));
            }
            if (const auto* name = m_plan.newName(index))
                record.name = *name;
            add(record);
            // Additions follow the last entry record within the same block's bytes.
            if (index == m_plan.entryRecords())
                addNew();
        }
        if (output.write(written.data(), written.size()) != written.size())
            return unwritten();
        if (!advance(static_cast<std::int64_t>(written.size())))
            return stopped;
        written.clear();
        first += count;
    }
    // After the loop, `written` holds bytes only when additions were made for a pack whose
    // directory has no records at all.
    if (!written.empty() && output.write(written.data(), written.size()) != written.size())
        return unwritten();
    if (!advance(static_cast<std::int64_t>(written.size())))
        return stopped;
    // The hash can be checked only once every record has been read, after the new directory is
    // written; a mismatch fails the write and the output is discarded.
    if (hash.value() != m_plan.packState().directoryHash)
        return changed;

    // Copies the bytes from `from` to `to` of `source`; `unread` tells why reading it failed.
    const auto copy = [&](InputFile& source, std::int64_t from, std::int64_t to,
                          const auto& unread) -> std::optional<PackFailure> {
        // An empty or reversed range copies nothing.
        if (from >= to)
            return std::nullopt;
        if (!source.seek(from))
            return unread();
        switch (copyInSteps(source, output, to - from)) {
        case CopyResult::Copied:
            if (m_stopped)
                return stopped;
            break;
        case CopyResult::SourceFailed:
            return unread();
        case CopyResult::DestinationFailed:
            return unwritten();
        }
        return std::nullopt;
    };
    const auto packUnread = [&] { return packReadFailure(m_pack, pack); };
    // Zero bytes go to `m_pending` and are counted in `m_written` without calling `advance`.
    const auto pad = [&](std::int64_t count) {
        if (count <= 0)
            return true;
        m_written += count;
        m_pending.insert(m_pending.end(), static_cast<std::size_t>(count), '\0');
        return m_pending.size() < CopyBufferSize || flushPending(output);
    };

    // Zeros between the new directory and the data keep the data's alignment; the pack's own data
    // resumes at `directoryEnd()`.
    if (!pad(m_plan.directoryPadding()))
        return unwritten();
    std::int64_t cursor = m_plan.directoryEnd();
    // Each splice replaces the pack's bytes from `from` to `to` with its member files, laid out
    // over `splice.length` bytes; the pack's bytes between splices are copied unchanged.
    for (const PackPlan::Splice& splice : m_plan.splices()) {
        if (std::optional<PackFailure> failure = copy(pack, cursor, splice.from, packUnread))
            return failure;
        std::int64_t at = 0;
        for (const std::size_t i : splice.members) {
            const PackPlan::Planned& planned = m_plan.planned()[i];
            // `at` is how far into the splice the output has come; the padding brings a member to
            // its planned offset. For example, with `newStart` 1000, a member at 1024 and `at` 10,
            // 14 zero bytes are written.
            if (!pad(planned.newOffset - splice.newStart - at))
                return unwritten();
            Opened<InputFile> file = m_fileSystem.openForReading(planned.file);
            if (!file.file)
                return PackFailure{PackFailureKind::ReplacementUnopenable, planned.file,
                                   file.error};
            // The replacement must still have its planned size, since the offsets already written
            // depend on it.
            if (file.file->size() != planned.newSize)
                return PackFailure{PackFailureKind::ReplacementChanged, planned.file};
            const auto fileUnread = [&] {
                return replacementReadFailure(planned.file, *file.file);
            };
            if (std::optional<PackFailure> failure =
                    copy(*file.file, 0, planned.newSize, fileUnread))
                return failure;
            at = planned.newOffset - splice.newStart + planned.newSize;
        }
        // Zeros fill the rest of the splice up to its planned length.
        if (!pad(splice.length - at))
            return unwritten();
        cursor = splice.to;
    }
    if (std::optional<PackFailure> failure = copy(pack, cursor, m_plan.packSize(), packUnread))
        return failure;
    // The last held bytes go out before the final size check.
    if (!flushPending(output))
        return unwritten();
    if (pack.size() != m_plan.packSize())
        return changed;
    return std::nullopt;
}

// Inspects the path itself, then compares it with the pack.
bool PackWriter::isThePack(const std::filesystem::path& path) {
    return isThePack(path, m_fileSystem.inspect(path));
}

bool PackWriter::isThePack(const std::filesystem::path& path, const PathFacts& facts) {
    // With no pack path, nothing can be the pack.
    if (m_pack.empty())
        return false;
    // The pack is opened only to learn its identity; if it cannot be opened, only the fallbacks
    // below remain.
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

std::optional<PackFailure>
PackWriter::place(OutputFile& output, const std::filesystem::path& destination, bool overPack) {
    // A free-looking name is tried first with `placeNew`; if something took the name meanwhile,
    // NameTaken falls through to replacing.
    if (m_fileSystem.inspect(destination).kind == PathKind::Missing) {
        switch (output.placeNew(destination)) {
        case Placement::Placed:
            return std::nullopt;
        case Placement::Failed:
            return PackFailure{PackFailureKind::NotPlaced, destination, output.lastError()};
        case Placement::NameTaken:
            break;
        }
    }
    // Something lies at the name: only a plain file or link is replaced, and the pack only when
    // asked to be.
    const PathFacts existing = m_fileSystem.inspect(destination);
    // The name is inspected afresh and judged by the same rules as before the copy.
    if (std::optional<PackFailure> refused = refusal(destination, existing, overPack))
        return refused;
    // Missing again after NameTaken leaves nothing to replace, so the write fails instead of
    // trying once more.
    if (existing.kind == PathKind::Missing)
        return PackFailure{PackFailureKind::DestinationNotReplaceable, destination};
    if (!output.placeOver(destination, existing))
        return PackFailure{PackFailureKind::DestinationNotReplaceable, destination,
                           output.lastError()};
    return std::nullopt;
}

} // namespace echorift
