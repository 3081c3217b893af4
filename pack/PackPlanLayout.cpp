/*
 * Works out where each byte of the original pack lands in the new one, as splices in byte order.
 * groupChanges turns replaced entries and removed data into ranges of the original that do not
 * overlap, and checks every entry that stays against them. layOut then adds the additions as one
 * empty range at the pack's end and walks the ranges in order, placing each new entry at the next
 * aligned offset while carrying a running shift. The lookups below use binary search, so
 * m_splices, m_removals, m_newNames and m_planned must stay sorted.
 */
#include "pack/DirectoryWalk.h"
#include "pack/PackPlan.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace echorift {
namespace {

// No offset in the new pack may pass the largest 32-bit signed value; layOut fails with
// OffsetTooLarge beyond it.
constexpr std::int64_t LargestValue = std::numeric_limits<std::int32_t>::max();

// Rounds up to a multiple of a positive alignment: roundUp(10, 4) gives 12, and roundUp(12, 4)
// stays 12.
std::int64_t roundUp(std::int64_t position, std::int64_t alignment) {
    return (position + alignment - 1) / alignment * alignment;
}

} // namespace

struct PackPlan::Group {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::vector<std::size_t> members; ///< Indices into m_planned; none for removed bytes.
    // Only removal groups with kept set are dropped; a replacement group with kept set leaves its
    // old bytes in place and gets its new ones inserted right after them.
    bool kept = false;                ///< An entry that stays shares the bytes, so they stay too.
};

std::optional<PackFailure> PackPlan::groupChanges(InputFile& pack,
                                                  std::vector<Group>& groups) const {
    // Replacements of the same bytes form one group; groups must not overlap.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_planned.size(); ++i)
        if (m_planned[i].index <= m_entryRecords)
            order.push_back(i);
    // Sorting by offset, then size, puts replacements of identical bytes side by side; being
    // stable, it keeps their index order, which is their writing order.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const PackDirectoryEntry& x = m_planned[a].record;
        const PackDirectoryEntry& y = m_planned[b].record;
        return std::pair(x.offset, x.size) < std::pair(y.offset, y.size);
    });
    for (const std::size_t i : order) {
        const PackDirectoryEntry& record = m_planned[i].record;
        const std::int64_t start = record.offset;
        const std::int64_t end = start + record.size;
        if (!groups.empty() && groups.back().start == start && groups.back().end == end) {
            groups.back().members.push_back(i);
            continue;
        }
        // Any other overlap with the group before, such as 100–200 against 150–250, cannot be
        // split, so the plan fails.
        if (!groups.empty() && groups.back().end > start)
            return packFailure(PackFailureKind::EntriesOverlap,
                               m_planned[groups.back().members[0]].index, m_planned[i].index);
        groups.push_back({start, end, {i}});
    }

    // Removed bytes that overlap one another are dropped together; those that overlap replaced
    // bytes go with them or stay.
    std::vector<Group> removed;
    for (const PackDirectoryEntry& record : m_removedRecords)
        removed.push_back({record.offset, std::int64_t{record.offset} + record.size, {}});
    std::sort(removed.begin(), removed.end(),
              [](const Group& a, const Group& b) { return a.start < b.start; });
    std::vector<Group> merged;
    for (const Group& range : removed) {
        // Strictly greater: ranges that only touch, such as 0–100 and 100–200, stay separate.
        if (!merged.empty() && merged.back().end > range.start)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    // Finds the first group whose end lies past `start`, and returns it only when it also begins
    // before `end`; this relies on `in` being sorted with ranges that do not overlap.
    const auto overlapping = [](std::vector<Group>& in, std::int64_t start, std::int64_t end) {
        const auto group = std::upper_bound(
            in.begin(), in.end(), start,
            [](std::int64_t position, const Group& g) { return position < g.end; });
        return group == in.end() || group->start >= end ? in.end() : group;
    };
    for (const Group& range : merged)
        if (overlapping(groups, range.start, range.end) == groups.end())
            groups.push_back(range);
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.start < b.start; });

    // Every entry that stays must lie wholly outside the replaced bytes, or share them exactly;
    // removed bytes that it touches stay.
    DirectoryWalk walk(pack);
    walk.start();
    for (DirectoryStep step = walk.next(); step.kind == DirectoryStep::Kind::Entry;
         step = walk.next()) {
        if (findPlanned(step.index) != nullptr || isRemoved(step.index))
            continue;
        const std::int64_t start = step.record.offset;
        const std::int64_t end = start + step.record.size;
        // An entry may overlap several groups in a row, so this goes on until a group starts at or
        // past the entry's end.
        for (auto group = overlapping(groups, start, end);
             group != groups.end() && group->start < end; ++group) {
            // A staying entry that touches removed bytes keeps all of them, even where it covers
            // only a part.
            if (group->members.empty()) {
                group->kept = true;
                continue;
            }
            if (group->start != start || group->end != end)
                return packFailure(PackFailureKind::EntrySharesPart, step.index,
                                   m_planned[group->members[0]].index);
            group->kept = true;
        }
    }
    std::erase_if(groups, [](const Group& g) { return g.members.empty() && g.kept; });
    return std::nullopt;
}

std::optional<PackFailure> PackPlan::layOut(InputFile& pack) {
    const auto additions = static_cast<std::int64_t>(m_added.size());
    // One more addition than removals grows the directory by one record; more removals make the
    // change negative.
    const std::int64_t directoryChange = static_cast<std::int64_t>(DirectoryRecordSize) *
                                         (additions - static_cast<std::int64_t>(m_removals.size()));
    if (m_planned.empty() && m_removals.empty())
        return std::nullopt;
    // Fails where any entry's data starts before the end of the directory, which the new directory
    // replaces.
    if (m_lowestOffset < m_directoryEnd)
        return packFailure(PackFailureKind::DataInsideDirectory);

    std::vector<Group> groups;
    if (std::optional<PackFailure> failure = groupChanges(pack, groups))
        return failure;
    // Additions are the last entries of m_planned and go after every byte of the original, as one
    // empty range at its end.
    if (additions > 0) {
        Group added{m_packSize, m_packSize, {}};
        for (std::size_t i = m_planned.size() - m_added.size(); i < m_planned.size(); ++i)
            added.members.push_back(i);
        groups.push_back(std::move(added));
    }
    // A removed entry's data goes only where a group that is not kept covers its whole range;
    // otherwise dataKept is set.
    for (std::size_t i = 0; i < m_removed.size(); ++i) {
        const std::int64_t start = m_removedRecords[i].offset;
        const std::int64_t end = start + m_removedRecords[i].size;
        m_removed[i].dataKept = std::none_of(groups.begin(), groups.end(), [&](const Group& g) {
            return !g.kept && g.start <= start && end <= g.end;
        });
    }

    // The data after the directory keeps its alignment; a pack without entries has none to keep.
    m_directoryPadding =
        m_entryRecords == 0 ? 0 : ((-directoryChange) % m_alignment + m_alignment) % m_alignment;
    // The padding is the least count that makes the directory's change a multiple of the
    // alignment: a change of 16 with alignment 64 gives padding 48 and a shift of 64, a change of
    // -16 gives padding 16 and a shift of 0.
    m_directoryShift = directoryChange + m_directoryPadding;
    std::int64_t shift = m_directoryShift;
    for (const Group& group : groups) {
        Splice splice;
        splice.from = group.kept ? group.end : group.start;
        splice.to = group.end;
        splice.newStart = splice.from + shift;
        std::int64_t at = splice.newStart;
        for (const std::size_t i : group.members) {
            // The check follows the assignment so that the failure names the entry that no longer
            // fits.
            at = roundUp(at, m_alignment);
            m_planned[i].newOffset = at;
            if (at > LargestValue)
                return packFailure(PackFailureKind::OffsetTooLarge, m_planned[i].index);
            at += m_planned[i].newSize;
            splice.members.push_back(i);
        }
        // Whatever follows keeps its alignment: it moves by a multiple of it.
        if (splice.to < m_packSize)
            at += ((splice.to - at) % m_alignment + m_alignment) % m_alignment;
        // The padding before this makes `at` minus `to` a multiple of the alignment: with `to`
        // 1000, `at` 1010 and alignment 16, six bytes bring `at` to 1016; the additions' splice at
        // the pack's end gets none.
        splice.length = at - splice.newStart;
        // The shift grows by new length minus old: 100 replaced bytes written as 128 add 28.
        shift += splice.length - (splice.to - splice.from);
        splice.shiftAfter = shift;
        m_splices.push_back(std::move(splice));
    }
    // The original's highest data offset, moved by every splice before it, must fit too; with no
    // data past the directory there is nothing to check.
    if (m_highestOffset >= m_directoryEnd && newOffsetOf(m_highestOffset) > LargestValue)
        return packFailure(PackFailureKind::OffsetTooLarge);
    return std::nullopt;
}

// The first splice ending past the offset is found; the one before it holds the total shift up to
// there, and with none before it only the directory's shift applies.
std::int64_t PackPlan::newOffsetOf(std::int64_t offset) const {
    // Splices that end at or before the offset move it; their ends rise with their starts.
    const auto after = std::upper_bound(
        m_splices.begin(), m_splices.end(), offset,
        [](std::int64_t position, const Splice& splice) { return position < splice.to; });
    return offset + (after == m_splices.begin() ? m_directoryShift : std::prev(after)->shiftAfter);
}

bool PackPlan::isRemoved(std::int32_t index) const {
    return std::binary_search(m_removals.begin(), m_removals.end(), index);
}

const std::array<char, EntryNameSize>* PackPlan::newName(std::int32_t index) const {
    const auto found = std::lower_bound(
        m_newNames.begin(), m_newNames.end(), index,
        [](const auto& named, std::int32_t wanted) { return named.first < wanted; });
    return found != m_newNames.end() && found->first == index ? &found->second : nullptr;
}

const PackPlan::Planned* PackPlan::findPlanned(std::int32_t index) const {
    // Planned in directory order.
    const auto found = std::lower_bound(
        m_planned.begin(), m_planned.end(), index,
        [](const Planned& planned, std::int32_t wanted) { return planned.index < wanted; });
    return found != m_planned.end() && found->index == index ? &*found : nullptr;
}

} // namespace echorift
