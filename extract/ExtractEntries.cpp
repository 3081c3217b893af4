#include "extract/ExtractEntries.h"

#include "extract/OutputName.h"
#include "extract/ProgressText.h"
#include "extract/RunMessages.h"
#include "pack/DirectoryWalk.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace echorift {
namespace {

/// A failure message, the file, UTF-8, that it concerns, and the system's reason or what is
/// wrong with the pack.
struct Failure {
    const char* message;
    std::string file;
    std::error_code error;
    PackDamage damage = {};
};

/// The most chunks one copy step takes, however quick the disk.
constexpr std::int64_t MostChunksPerStep = 2048;

class Run {
public:
    Run(const ExtractionRequest& request, RunWindow& window, FileSystem& fileSystem)
        : m_request(request), m_window(window), m_fileSystem(fileSystem),
          m_packPath(pathFromUtf8(request.src)) {}
    ~Run() { dropOutput(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunOutcome execute() {
        if (!pump())
            return finish(RunOutcome::Stopped);
        Opened<InputFile> opened = m_fileSystem.openForReading(m_packPath);
        if (!opened.file) {
            m_window.showFileError(PackOpenFailedMessage, m_request.src, opened.error, {});
            return RunOutcome::Failed;
        }
        m_pack = std::move(opened.file);
        m_packIdentity = m_pack->identity();
        DirectoryWalk walk(*m_pack);
        const std::optional<std::int32_t> entryCount = walk.start();
        if (!entryCount)
            return fail(packFailure({PackDamage::Kind::NoEntryCount, 0}));
        m_window.runStarted(*entryCount);

        for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
             step = walk.next()) {
            if (step.kind == DirectoryStep::Kind::Unreadable)
                return fail(packFailure({PackDamage::Kind::RecordOutside, step.index}));
            if (step.kind == DirectoryStep::Kind::Terminator)
                return finish(RunOutcome::Terminated);
            const std::int32_t index = step.index;
            const DisplayName name = displayName(step.record);

            const bool takenUp =
                index > m_request.nSkip && m_request.entries.chooses(index, name.utf8);
            m_window.entryStarted(index, takenUp);
            if (!takenUp) {
                m_window.setEntryLine(skippedLine(index, name.utf8));
            } else {
                m_window.setEntryLine(takenUpLine(index, name.utf8));
                m_window.setPercent(percentText(index, *entryCount));
                switch (readEntryData(walk, step)) {
                case EntryData::Unreadable:
                    return fail(packFailure({PackDamage::Kind::EntryOutside, index}));
                case EntryData::NotWav:
                    m_window.entryNotWav();
                    m_window.setEntryLine(notWavLine(index, name.utf8));
                    break;
                case EntryData::Riff:
                    if (std::optional<Failure> failure = writeOutput(step, name))
                        return fail(*failure);
                    if (m_stopped)
                        return finish(RunOutcome::Stopped);
                    m_window.outputWritten(step.record.size);
                    break;
                }
            }
            m_window.entryFinished();

            if (!pump())
                return finish(RunOutcome::Stopped);
            if (m_window.cancelRequested())
                return finish(RunOutcome::Aborted);
        }
        return finish(RunOutcome::Finished);
    }

private:
    /// Pumps window events; false once the window asked the run to stop at once.
    bool pump() {
        m_window.pumpEvents();
        m_lastPump = m_window.now();
        return !stopRequested();
    }

    /// The same within the entry in hand, once a pump interval has passed since the last pump;
    /// between pumps the run goes on without asking.
    bool pumpWithinEntryWhenDue() {
        if (m_window.now() - m_lastPump < PumpInterval)
            return true;
        m_window.pumpEventsWithinEntry();
        m_lastPump = m_window.now();
        return !stopRequested();
    }

    bool stopRequested() {
        m_stopped = m_stopped || m_window.stopRequested();
        return m_stopped;
    }

    /// A failure of the pack: the system's reason where it gave one, otherwise `damage`.
    Failure packFailure(const PackDamage& damage) const {
        const std::error_code error = m_pack->lastError();
        return {FileAccessErrorMessage, m_request.src, error, error ? PackDamage{} : damage};
    }

    /// A failure of the output in hand, with the output's reason.
    Failure outputFailure(const char* message, const std::string& output) const {
        return {message, output, m_output->lastError()};
    }

    /// Tells what the entry's data is. An entry that fits in one chunk is read whole, prefix
    /// included, with those that follow it in the pack; of a larger one only the prefix is read.
    EntryData readEntryData(DirectoryWalk& walk, const DirectoryStep& step) {
        m_entryInHand = {};
        const std::optional<WholeEntry> whole =
            walk.readWholeEntry(step, WaveHeaderPrefixSize + CopyChunkSize);
        if (!whole)
            return walk.readEntryData(step.record);
        if (whole->data == EntryData::Riff)
            m_entryInHand = whole->bytes;
        return whole->data;
    }

    /// Writes one RIFF entry out and puts it in place, from the entry in hand or, when only its
    /// prefix was read, from the pack, which stands just behind the prefix. Returns the failure, if
    /// any; none also when a stop came first, which leaves the output unplaced for the end of the
    /// run to drop.
    std::optional<Failure> writeOutput(const DirectoryStep& step, const DisplayName& name) {
        const PackDirectoryEntry& entry = step.record;
        const std::string output = m_request.OutDir +
                                   static_cast<char>(std::filesystem::path::preferred_separator) +
                                   name.utf8;
        if (!outputNameRefusal(name.utf8, name.valid).empty())
            return Failure{OutputOpenFailedMessage, output, refusalError(Refusal::BadName)};
        // Joined as text, so that a folder such as "D:" or "" (the root) keeps its meaning.
        const std::filesystem::path outputPath = pathFromUtf8(output);

        Opened<OutputFile> created = m_fileSystem.createOutput(outputPath.parent_path());
        if (!created.file)
            return Failure{OutputOpenFailedMessage, output, created.error};
        m_output = std::move(created.file);
        std::optional<Failure> failure = !m_entryInHand.empty() ? writeWholeEntry(entry, output)
                                                                : copyEntryInSteps(step, output);
        if (failure || m_stopped)
            return failure;
        if (std::optional<std::error_code> error = placeOutput(outputPath))
            return Failure{FileAccessErrorMessage, output, *error};
        return std::nullopt;
    }

    /// Writes an entry that is in hand whole, prefix and data in one write.
    std::optional<Failure> writeWholeEntry(const PackDirectoryEntry& entry,
                                           const std::string& output) {
        const auto prefix = outputPrefix(entry.size);
        const std::int64_t owed = dataSize(entry);
        if (owed > 0 && !pumpWithinEntryWhenDue())
            return std::nullopt;
        const auto size = static_cast<std::size_t>(entry.size);
        const std::size_t written =
            m_output->writePrefixed(prefix, m_entryInHand.subspan(WaveHeaderPrefixSize));
        // The prefix's part of the write is still the opening phase.
        if (written < WaveHeaderPrefixSize)
            return outputFailure(OutputOpenFailedMessage, output);
        if (written < size)
            return outputFailure(FileAccessErrorMessage, output);
        if (owed > 0)
            m_window.entryProgress(owed, owed);
        return std::nullopt;
    }

    /// Writes the prefix, then copies the data behind it in steps of whole chunks, each as large
    /// as the time the last one took allows.
    std::optional<Failure> copyEntryInSteps(const DirectoryStep& entryStep,
                                            const std::string& output) {
        const PackDirectoryEntry& entry = entryStep.record;
        const auto prefix = outputPrefix(entry.size);
        if (m_output->write(prefix.data(), prefix.size()) != prefix.size())
            return outputFailure(OutputOpenFailedMessage, output);
        const std::int64_t owed = dataSize(entry);
        const auto chunkSize = static_cast<std::int64_t>(CopyChunkSize);
        m_chunk.resize(CopyChunkSize);
        for (std::int64_t copied = 0; copied < owed;) {
            if (!pumpWithinEntryWhenDue())
                return std::nullopt;
            const std::int64_t step = m_chunksPerStep * chunkSize;
            const std::int64_t size = std::min(step, owed - copied);
            const RunClock::time_point start = m_window.now();
            switch (m_output->copyFrom(*m_pack, size, {m_chunk.data(), CopyChunkSize})) {
            case CopyResult::Copied:
                break;
            case CopyResult::SourceFailed:
                return packFailure({PackDamage::Kind::EntryOutside, entryStep.index});
            case CopyResult::DestinationFailed:
                return outputFailure(FileAccessErrorMessage, output);
            }
            resizeStep(m_window.now() - start, size == step);
            copied += size;
            m_window.entryProgress(copied, owed);
        }
        return std::nullopt;
    }

    /// Aims each step at a few milliseconds, well within a pump interval: a step that took more
    /// than half an interval is halved, and a whole one that took less than an eighth is
    /// doubled.
    void resizeStep(RunClock::duration took, bool wholeStep) {
        if (took > PumpInterval / 2)
            m_chunksPerStep = std::max<std::int64_t>(1, m_chunksPerStep / 2);
        else if (wholeStep && took < PumpInterval / 8)
            m_chunksPerStep = std::min(MostChunksPerStep, m_chunksPerStep * 2);
    }

    static std::int64_t dataSize(const PackDirectoryEntry& entry) {
        return static_cast<std::int64_t>(entry.size) -
               static_cast<std::int64_t>(WaveHeaderPrefixSize);
    }

    /// Gives the complete output its name, in place of a file or link already there. Returns
    /// the reason it failed, if it did.
    std::optional<std::error_code> placeOutput(const std::filesystem::path& outputPath) {
        // Whatever lies at the name is only looked at when the name is taken. Names come in runs:
        // once one was taken, the next is looked at first, which saves a failing attempt when a
        // folder of earlier outputs is overwritten.
        if (m_lastNameTaken) {
            const PathFacts existing = m_fileSystem.inspect(outputPath);
            if (existing.kind != PathKind::Missing)
                return replaceOutput(outputPath, existing);
        }
        switch (m_output->placeNew(outputPath)) {
        case Placement::Placed:
            m_lastNameTaken = false;
            m_output.reset();
            return std::nullopt;
        case Placement::Failed:
            return m_output->lastError();
        case Placement::NameTaken:
            break;
        }
        return replaceOutput(outputPath, m_fileSystem.inspect(outputPath));
    }

    /// Puts the output in place of `existing`, unless that is the pack, a read-only file, a
    /// folder or anything else that is no plain file or link.
    std::optional<std::error_code> replaceOutput(const std::filesystem::path& outputPath,
                                                 const PathFacts& existing) {
        m_lastNameTaken = true;
        switch (existing.kind) {
        case PathKind::Link:
        case PathKind::RegularFile:
            break;
        case PathKind::ReadOnlyFile:
            return refusalError(Refusal::ReadOnly);
        case PathKind::Directory:
            return refusalError(Refusal::IsFolder);
        case PathKind::Unknown:
            return existing.error;
        case PathKind::Missing:
        case PathKind::Other:
            return refusalError(Refusal::NotAFile);
        }
        if (existing.identity && existing.identity == m_packIdentity)
            return refusalError(Refusal::InUse);
        if (!m_output->placeOver(outputPath, existing))
            return m_output->lastError();
        m_output.reset();
        return std::nullopt;
    }

    RunOutcome finish(RunOutcome outcome) {
        m_pack.reset();
        dropOutput();
        return outcome;
    }

    /// Drops an output that was not put in place, temporary name and all.
    void dropOutput() {
        if (m_output) {
            m_output->discard();
            m_output.reset();
        }
    }

    RunOutcome fail(const Failure& failure) {
        finish(RunOutcome::Failed);
        m_window.showFileError(failure.message, failure.file, failure.error, failure.damage);
        return RunOutcome::Failed;
    }

    const ExtractionRequest& m_request;
    RunWindow& m_window;
    FileSystem& m_fileSystem;
    const std::filesystem::path m_packPath;
    std::unique_ptr<InputFile> m_pack;
    std::optional<FileIdentity> m_packIdentity;
    std::unique_ptr<OutputFile> m_output;
    std::vector<char> m_chunk;
    /// Kept from entry to entry: the disk's pace changes little between them.
    std::int64_t m_chunksPerStep = 1;
    RunClock::time_point m_lastPump;
    bool m_stopped = false;
    /// The entry read whole, prefix included; empty when only its prefix was read.
    std::span<const unsigned char> m_entryInHand;
    bool m_lastNameTaken = false;
};

} // namespace

RunOutcome ExtractEntries(const ExtractionRequest& request, RunWindow& window,
                          FileSystem& fileSystem) {
    return Run(request, window, fileSystem).execute();
}

} // namespace echorift
