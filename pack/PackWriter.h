#pragma once

#include "pack/PackFailure.h"
#include "pack/PackPlan.h"
#include "pack/WriteProgress.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift {

/// Writes a new pack from an existing one (or, for an empty path, from none) and a set of
/// changes, streaming, in memory that
/// does not grow with the entries' data. Every byte that no replacement concerns is kept: the
/// directory with its terminator and whatever follows it, the gaps, data that entries share, the
/// bytes after the last entry. Where sizes change, what follows moves and its offsets are
/// rewritten, keeping the alignment that the original offsets share. The result appears at its
/// destination complete or not at all; the pack itself is only ever read.
class PackWriter {
public:
    explicit PackWriter(std::filesystem::path pack, FileSystem& fileSystem = localFileSystem());

    /// Reads the pack's directory and every replacement and works out the new layout (see
    /// PackPlan); writes nothing. Returns why the pack cannot be written so, or nothing.
    std::optional<PackFailure> plan(const std::vector<Replacement>& replacements) {
        return m_plan.make(replacements);
    }
    std::optional<PackFailure> plan(const PackChanges& changes) { return m_plan.make(changes); }
    /// Each planned replacement in directory order.
    const std::vector<ReplacedEntry>& replaced() const { return m_plan.replaced(); }
    const std::vector<AddedEntry>& added() const { return m_plan.added(); }
    const std::vector<RemovedEntry>& removed() const { return m_plan.removed(); }
    const std::vector<RenamedEntry>& renamed() const { return m_plan.renamed(); }
    /// The new pack's length in bytes, once planned.
    std::int64_t newSize() const { return m_plan.newSize(); }

    /// The pack's length and directory as planned, to tell whether it changed since.
    using PackState = PackPlan::PackState;
    PackState packState() const { return m_plan.packState(); }

    /// Writes the planned pack to `destination`, which may be a new name or a file to replace,
    /// but never the pack itself. Returns why it failed, or nothing; on a failure nothing at
    /// `destination` has changed. `progress`, where given, hears of every step and may stop the
    /// write.
    std::optional<PackFailure> writeTo(const std::filesystem::path& destination,
                                       WriteProgress* progress = nullptr);
    /// Writes the planned pack over the pack itself, in one step once complete.
    std::optional<PackFailure> writeInPlace(WriteProgress* progress = nullptr);
    /// True when the last write failed because its progress stopped it.
    bool stopped() const { return m_stopped; }
    /// Whether `path` names the pack itself, by another name or through a link too.
    bool isThePack(const std::filesystem::path& path);

    /// Offsets of the original that are aligned to more than this are taken as aligned to it.
    static constexpr std::int64_t LargestAlignment = PackPlan::LargestAlignment;

private:
    std::optional<PackFailure> write(const std::filesystem::path& destination, bool overPack,
                                     WriteProgress* progress);
    std::optional<PackFailure> copyAll(InputFile& pack, OutputFile& output,
                                       const std::filesystem::path& destination);
    /// Copies `size` bytes of `source` to `output`: in one call without a progress, otherwise
    /// in steps that each take a few milliseconds, the progress told after each.
    CopyResult copyInSteps(InputFile& source, OutputFile& output, std::int64_t size);
    /// Writes the small pieces held back, so that many small files cost few writes; false when
    /// that fails.
    bool flushPending(OutputFile& output);
    /// Tells the progress, if any, that `count` more bytes are written; false when it stops the
    /// write.
    bool advance(std::int64_t count);
    std::optional<PackFailure> place(OutputFile& output, const std::filesystem::path& destination,
                                     bool overPack);
    /// Why `destination`, whose facts are `facts`, cannot be written over; nothing where it can.
    std::optional<PackFailure> refusal(const std::filesystem::path& destination,
                                       const PathFacts& facts, bool overPack);
    /// Whether `path`, whose facts are `facts`, names the pack being rewritten.
    bool isThePack(const std::filesystem::path& path, const PathFacts& facts);

    std::filesystem::path m_pack;
    FileSystem& m_fileSystem;
    PackPlan m_plan;
    std::vector<char> m_buffer;
    std::vector<char> m_pending;
    WriteProgress* m_progress = nullptr;
    std::int64_t m_written = 0;
    std::int64_t m_stepSize = 0;
    bool m_stopped = false;
};

} // namespace echorift
