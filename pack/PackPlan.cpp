/*
 * Plans changes to a pack before anything is written. make checks the request, reads the directory
 * once while hashing it, checks every replacement and addition, then lays the new pack out; each
 * step returns the first failure it finds. The steps share their state through members, so make
 * clears that state first and sets m_ready only when every step has succeeded. Replacements whose
 * file holds exactly the entry as extraction wrote it are reported but dropped from the planned
 * changes. An empty pack path plans against an in-memory pack of four zero bytes, so a new pack is
 * built as additions to a pack with no entries.
 */
#include "pack/PackPlan.h"

#include "pack/DirectoryWalk.h"
#include "pack/EntryName.h"
#include "pack/ReplacementFile.h"
#include "pack/WaveInfo.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace echorift {
namespace {

// The largest value a signed 32-bit field of the pack can hold, kept 64-bit so that sums which
// exceed it can be compared against it.
constexpr std::int64_t LargestValue = std::numeric_limits<std::int32_t>::max();
// 64 KiB per side: the compare buffer holds one chunk from the pack, then one from the file.
constexpr std::size_t CompareChunk = std::size_t{64} << 10;

std::string formatOrDash(const std::string& format) {
    // An empty format description shows as "-" in the warning text.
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

/// A pack of no entries: four zero bytes.
class EmptyPack final : public InputFile {
public:
    bool readExact(void* buffer, std::size_t size) override {
        // Any read that ends past the fourth byte fails, so the only content that can be read is a
        // count of 0.
        if (m_position + static_cast<std::int64_t>(size) > Size)
            return false;
        std::memset(buffer, 0, size);
        m_position += static_cast<std::int64_t>(size);
        return true;
    }
    bool seek(std::int64_t position) override {
        // Seeking past the end is allowed; the read that follows then fails.
        if (position < 0)
            return false;
        m_position = position;
        return true;
    }
    std::optional<std::int64_t> size() override { return Size; }

private:
    static constexpr std::int64_t Size = EntryCountSize;
    std::int64_t m_position = 0;
};

} // namespace

Opened<InputFile> openPackSource(FileSystem& fileSystem, const std::filesystem::path& pack) {
    // With no pack path, planning reads the empty in-memory pack instead of opening a file.
    if (pack.empty())
        return {std::make_unique<EmptyPack>(), {}};
    return fileSystem.openForReading(pack);
}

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
    // Growth is the shift after the last splice, or only the directory's shift when nothing is
    // spliced.
    return m_packSize + (m_splices.empty() ? m_directoryShift : m_splices.back().shiftAfter);
}

PackFailure PackPlan::packFailure(PackFailureKind kind, std::int32_t entry,
                                  std::int32_t otherEntry) const {
    return {kind, m_pack, {}, entry, otherEntry};
}

std::optional<PackFailure> PackPlan::make(const PackChanges& changes) {
    // Every result of an earlier make is discarded first, so a failed make never leaves behind a
    // plan marked ready.
    m_ready = false;
    m_replaced.clear();
    m_added.clear();
    m_removed.clear();
    m_renamed.clear();
    m_removedRecords.clear();
    m_splices.clear();
    m_directoryPadding = 0;
    m_directoryShift = 0;
    // Resized on every make so that it always holds two chunks, one for the pack and one for the
    // file, for checkReplacement.
    m_compareBuffer.resize(2 * CompareChunk);
    if (std::optional<PackFailure> failure = checkRequest(changes))
        return failure;
    Opened<InputFile> opened = openPackSource(m_fileSystem, m_pack);
    if (!opened.file)
        return PackFailure{PackFailureKind::PackUnopenable, m_pack, opened.error};
    InputFile& pack = *opened.file;
    const std::optional<std::int64_t> size = pack.size();
    if (!size)
        return PackFailure{PackFailureKind::PackUnreadable, m_pack, pack.lastError()};
    // The pack's size bounds every record; readDirectory refuses entries that reach past it.
    m_packSize = *size;
    if (std::optional<PackFailure> failure = readDirectory(pack, changes))
        return failure;

    // Replacements that only give back what extraction wrote change nothing.
    std::vector<Planned> changing;
    for (Planned& planned : m_planned) {
        // Indexes past the last entry record were given to additions in readDirectory; these are
        // checked as new files and always kept.
        if (planned.index > m_entryRecords) {
            if (std::optional<PackFailure> failure = checkAddition(planned))
                return failure;
            changing.push_back(planned);
            continue;
        }
        ReplacedEntry report;
        if (std::optional<PackFailure> failure = checkReplacement(pack, planned, report))
            return failure;
        // Every replacement is reported, but only those that change their entry stay planned.
        if (!report.unchanged)
            changing.push_back(planned);
        m_replaced.push_back(std::move(report));
    }
    // From here on m_planned holds only replacements that change something, plus additions, and
    // that is what layOut receives.
    m_planned = std::move(changing);
    if (std::optional<PackFailure> failure = layOut(pack))
        return failure;
    // Set last, so m_ready is true only once every check and the layout have succeeded.
    m_ready = true;
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::checkRequest(const PackChanges& changes) {
    // An entry is replaced, renamed or removed once at most, and never removed and changed too.
    std::vector<std::int32_t> replaced;
    for (const Replacement& replacement : changes.replacements)
        replaced.push_back(replacement.index);
    std::vector<std::int32_t> renamed;
    for (const Renaming& renaming : changes.renamings)
        renamed.push_back(renaming.index);
    m_removals = changes.removals;
    // Each list is sorted so that duplicates sit side by side, and the sorted removals stay in
    // m_removals for readDirectory's walk; removals {5, 3, 5} sort to {3, 5, 5} and fail on 5.
    for (std::vector<std::int32_t>* indexes : {&replaced, &renamed, &m_removals}) {
        std::stable_sort(indexes->begin(), indexes->end());
        const auto twice = std::adjacent_find(indexes->begin(), indexes->end());
        if (twice != indexes->end())
            return PackFailure{PackFailureKind::EntryGivenTwice, {}, {}, *twice};
    }
    // binary_search relies on replaced and renamed having been sorted in the loop above.
    for (const std::int32_t index : m_removals)
        if (std::binary_search(replaced.begin(), replaced.end(), index) ||
            std::binary_search(renamed.begin(), renamed.end(), index))
            return PackFailure{PackFailureKind::EntryGivenTwice, {}, {}, index};

    m_newNames.clear();
    for (const Renaming& renaming : changes.renamings) {
        const EncodedName name = encodeEntryName(renaming.name);
        if (name.refusal)
            return nameFailure(name, {}, renaming.index);
        // New names are encoded here, before the pack is opened, so a bad name fails without any
        // read.
        m_newNames.emplace_back(renaming.index, name.field);
    }
    // Pairs compare first by index, so this orders renamings for the walk in readDirectory;
    // duplicate indexes were already refused.
    std::sort(m_newNames.begin(), m_newNames.end());
    m_alignment = changes.newPackAlignment;
    // An alignment that is not a power of two from 1 to LargestAlignment falls back to 1; 48
    // shares a bit with 47 and is refused, while 64 passes the power test.
    if (m_alignment < 1 || m_alignment > LargestAlignment || (m_alignment & (m_alignment - 1)))
        m_alignment = 1;
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::readDirectory(InputFile& pack, const PackChanges& changes) {
    std::vector<Replacement> wanted = changes.replacements;
    // The sort by index lets the walk match replacements in a single pass; duplicate indexes were
    // refused in checkRequest.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Replacement& a, const Replacement& b) { return a.index < b.index; });

    DirectoryWalk walk(pack);
    const std::optional<std::int32_t> entryCount = walk.start();
    // With no count, a system error makes the pack unreadable; otherwise the pack is simply
    // shorter than four bytes.
    if (!entryCount) {
        if (const std::error_code error = pack.lastError())
            return PackFailure{PackFailureKind::PackUnreadable, m_pack, error};
        return packFailure(PackFailureKind::PackTooShort);
    }
    // The hash covers the count's four bytes, encoded again, and then every record the walk reads,
    // terminator included.
    DirectoryHash hash;
    unsigned char countBytes[EntryCountSize];
    writeInt32LittleEndian(*entryCount, countBytes);
    hash.add(countBytes, sizeof countBytes);

    m_planned.clear();
    m_records = 0;
    m_entryRecords = 0;
    // The requested alignment is set aside. m_alignment now starts at the largest and is halved
    // below to the largest power of two that divides every entry offset.
    const std::int64_t newPackAlignment = m_alignment;
    m_alignment = LargestAlignment;
    m_lowestOffset = std::numeric_limits<std::int64_t>::max();
    m_highestOffset = 0;
    std::size_t next = 0;
    std::size_t nextRemoval = 0;
    std::size_t nextName = 0;
    for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
         step = walk.next()) {
        // A record outside the pack: a system error makes it unreadable; otherwise the directory
        // is cut short.
        if (step.kind == DirectoryStep::Kind::Unreadable) {
            if (const std::error_code error = pack.lastError())
                return PackFailure{PackFailureKind::PackUnreadable, m_pack, error};
            return packFailure(PackFailureKind::DirectoryCut);
        }
        // m_records also counts a terminator, while m_entryRecords counts only the entries before
        // it.
        m_records = step.index;
        hash.add(step.record);
        if (step.kind == DirectoryStep::Kind::Terminator)
            break;
        m_entryRecords = step.index;
        const PackDirectoryEntry& record = step.record;
        // The sum is taken in 64 bits, so an offset of 2147483000 with a size of 1000 gives
        // 2147484000 instead of overflowing.
        if (record.offset < 0 || std::int64_t{record.offset} + record.size > m_packSize)
            return packFailure(PackFailureKind::EntryOutsidePack, step.index);
        m_lowestOffset = std::min<std::int64_t>(m_lowestOffset, record.offset);
        m_highestOffset = std::max<std::int64_t>(m_highestOffset, record.offset);
        // Halving stops at 1 at worst, since 1 divides every offset; starting from 4096, offsets
        // 4096 and 2050 leave 2.
        while (record.offset % m_alignment != 0)
            m_alignment /= 2;
        // Replacements, removals and renamings are each sorted, so each list is matched against
        // the rising indexes with its own cursor.
        if (next < wanted.size() && wanted[next].index == step.index) {
            m_planned.push_back({step.index, record, wanted[next].file});
            ++next;
        }
        if (nextRemoval < m_removals.size() && m_removals[nextRemoval] == step.index) {
            m_removed.push_back({step.index, displayName(record).utf8, record.size});
            m_removedRecords.push_back(record);
            ++nextRemoval;
        }
        if (nextName < m_newNames.size() && m_newNames[nextName].first == step.index) {
            PackDirectoryEntry renamed = record;
            renamed.name = m_newNames[nextName].second;
            // The report carries the old and the new name as shown, each decoded from its CP932
            // field.
            m_renamed.push_back({step.index, displayName(record).utf8, displayName(renamed).utf8});
            ++nextName;
        }
    }
    // The directory ends after the last record read, terminator included; with 3 records it ends
    // at 4 + 24 * 3 = 76.
    m_directoryEnd = directoryRecordPosition(m_records + 1);
    m_directoryHash = hash.value();
    // A cursor left short means an index the walk never reached was asked for: past the entries,
    // at the terminator or below 1.
    if (next < wanted.size())
        return packFailure(PackFailureKind::NoSuchEntry, wanted[next].index);
    if (nextRemoval < m_removals.size())
        return packFailure(PackFailureKind::NoSuchEntry, m_removals[nextRemoval]);
    if (nextName < m_newNames.size())
        return packFailure(PackFailureKind::NoSuchEntry, m_newNames[nextName].first);
    // With no entries there are no offsets to learn from, so the requested alignment stands.
    if (m_entryRecords == 0)
        m_alignment = newPackAlignment;

    // The count keeps whatever it says beyond the entries, as a terminator it counts; a count
    // of none that stays none stays as it was.
    const std::int64_t change = static_cast<std::int64_t>(changes.additions.size()) -
                                static_cast<std::int64_t>(m_removals.size());
    // A count of 5 with 3 entry records, one addition and one removal stays 5; with two additions
    // and one removal it becomes max(5, 3) + 1 = 6.
    const std::int64_t newCount =
        change == 0 ? *entryCount : std::max<std::int64_t>(*entryCount, m_entryRecords) + change;
    if (newCount > LargestValue)
        return packFailure(PackFailureKind::OffsetTooLarge);
    m_newEntryCount = static_cast<std::int32_t>(newCount);
    // New entries are numbered after the surviving ones: with 10 entry records and 2 removals, the
    // first addition becomes entry 9.
    const std::int32_t firstNew = m_entryRecords - static_cast<std::int32_t>(m_removals.size());
    std::int32_t index = m_entryRecords;
    for (const Addition& addition : changes.additions) {
        // An addition without a name takes its file's name.
        const std::string name =
            addition.name.empty() ? utf8FromPath(addition.file.filename()) : addition.name;
        const EncodedName encoded = encodeEntryName(name);
        if (encoded.refusal)
            return nameFailure(encoded, addition.file);
        PackDirectoryEntry record;
        record.name = encoded.field;
        ++index;
        // An addition's planned index runs past m_entryRecords, which is how make and
        // checkAddition tell it from a replacement.
        m_planned.push_back({index, record, addition.file});
        AddedEntry added;
        added.index = firstNew + (index - m_entryRecords);
        added.name = displayName(record).utf8;
        added.file = addition.file;
        m_added.push_back(std::move(added));
    }
    m_anyData = changes.anyData;
    m_describeAdditions = changes.describeAdditions;
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::checkAddition(Planned& planned) {
    // The planned index minus m_entryRecords, counted from 1, finds the report that readDirectory
    // pushed in the same order.
    AddedEntry& report = m_added[static_cast<std::size_t>(planned.index - m_entryRecords - 1)];
    // Unlike a replacement, an addition passes m_anyData on to openReplacement.
    const ReplacementFile file = openReplacement(m_fileSystem, planned.file, m_anyData);
    if (file.failure)
        return file.failure;
    planned.newSize = file.size;
    planned.record.size = file.size;
    report.size = file.size;
    if (!m_describeAdditions)
        return std::nullopt;
    // A record that holds only the size lets inspectWave read the new file as if it were a whole
    // entry starting at 0.
    PackDirectoryEntry whole;
    whole.size = file.size;
    report.format = formatDescription(inspectWave(*file.file, whole));
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::checkReplacement(InputFile& pack, Planned& planned,
                                                      ReplacedEntry& report) {
    const PackDirectoryEntry& record = planned.record;
    report.index = planned.index;
    report.name = displayName(record).utf8;
    report.file = planned.file;
    report.oldSize = record.size;
    // The old format is read from the pack; an entry whose header yields no wave info simply has
    // no old format.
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
    // A difference in format only adds a warning; it never fails the plan.
    if (!sameFormat(header.wave ? &*header.wave : nullptr, &wave))
        report.warnings.push_back("format differs: entry " + formatOrDash(report.oldFormat) +
                                  ", file " + formatOrDash(report.newFormat));

    // A file of a different size always changes the entry, so no bytes are compared.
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
        // Only the first chunk holds bytes 4 to 7. When the file carries the size that extraction
        // writes there, the pack's own bytes are put in their place, so that this field alone
        // cannot count as a difference.
        if (done == 0 && std::memcmp(fromFile + 4, extracted.data() + 4, 4) == 0)
            std::memcpy(fromFile + 4, fromPack + 4, 4);
        // The first chunk that differs ends the check, with unchanged left false.
        if (std::memcmp(fromPack, fromFile, chunk) != 0)
            return std::nullopt;
        done += static_cast<std::int64_t>(chunk);
    }
    // Every byte matched, so make drops this replacement from the planned changes.
    report.unchanged = true;
    return std::nullopt;
}

} // namespace echorift
