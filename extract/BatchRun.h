#pragma once

#include "extract/BatchPacks.h"
#include "extract/EntrySelection.h"
#include "pack/PackDamage.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {

/// Where a pack of a batch stands.
enum class PackState {
    Waiting,  ///< Not started; a batch that was aborted or stopped leaves it so.
    Running,  ///< Its run is going on.
    Finished, ///< Its run came to the end of the directory.
    Failed,   ///< Its run ended with a failure message.
    Aborted,  ///< The batch was aborted; the entry in hand was finished first.
    Stopped,  ///< The batch was stopped at once; the entry in hand was dropped.
};

/// An entry line of a pack with the percentage shown beside it, as a console's lines show it.
struct LoggedLine {
    std::string percent;
    std::string line;
};

/// The latest values of one pack of a batch.
struct PackStatus {
    PackState state = PackState::Waiting;
    std::int32_t entryCount = 0;
    std::string entryLine;
    std::string percent;
    double entryFraction = 0; ///< How far the entry in hand is copied, from 0 to 1.
    std::int64_t filesWritten = 0;
    std::int64_t bytesWritten = 0;
    std::string message;   ///< The failure message, when it failed.
    std::string file;      ///< The file, UTF-8, that the failure concerns.
    std::error_code error; ///< The system's reason, where one is known.
    PackDamage damage;     ///< What is wrong with the pack, where that failed it.
    /// The entry choices that choose none of its entries.
    std::vector<std::string> choicesChoosingNothing;
    bool anyEntryChosen = true;
};

/// The store of latest values through which the packs' runs, each on a worker of its own,
/// report to the one thread that shows them. Every member is safe to call from any thread.
class BatchProgress {
public:
    /// With `keepLines`, every entry line is kept until taken, for a display that shows them all.
    BatchProgress(std::size_t packCount, bool keepLines);

    /// A copy of every pack's latest values, in the order of the packs.
    std::vector<PackStatus> statuses() const;
    /// The entry lines of pack `pack` since the last call, oldest first.
    std::vector<LoggedLine> takeLines(std::size_t pack);

    /// Changes pack `pack`'s values under the store's lock.
    void update(std::size_t pack, const std::function<void(PackStatus&)>& change);
    /// Keeps an entry line of pack `pack`, when lines are kept.
    void log(std::size_t pack, LoggedLine line);

private:
    mutable std::mutex m_mutex;
    std::vector<PackStatus> m_statuses;
    std::vector<std::vector<LoggedLine>> m_lines;
    bool m_keepLines;
};

/// What every pack of a batch is run with.
struct BatchSettings {
    std::int32_t nSkip = 0;
    EntrySelection entries = {};
    unsigned jobs = 1; ///< How many packs run at once, at least 1.
};

/// How the batch is asked to end; both are called from the workers and must be safe to call
/// from any thread.
struct BatchControl {
    /// True once the batch is to end after the entries in hand; no pack starts after it.
    std::function<bool()> cancelRequested;
    /// True once the batch is to end at once, dropping the entries in hand.
    std::function<bool()> stopRequested;
};

/// How many packs run at once unless told otherwise: what measured quickest, never more than
/// the machine's cores.
unsigned defaultJobCount();

/// Runs `ExtractEntries` on every pack of `packs` in their order, up to `settings.jobs` at once,
/// each on a worker thread with a window of its own that reports to `progress`. A pack's folder
/// is made when it starts, and taken away again if it failed and stayed empty. A failed pack
/// stops no other. Calls `tick` on the calling thread at least once per `interval`, as soon as a
/// pack ends and once at the end; returns when every worker has ended.
void runBatch(const std::vector<BatchPack>& packs, const BatchSettings& settings,
              BatchProgress& progress, const BatchControl& control,
              const std::function<void()>& tick, std::chrono::milliseconds interval,
              FileSystem& fileSystem = localFileSystem());

} // namespace echorift
