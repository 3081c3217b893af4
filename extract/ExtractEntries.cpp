#include "extract/ExtractEntries.h"

#include "extract/OutputName.h"
#include "extract/ProgressText.h"
#include "extract/RunMessages.h"
#include "pack/DirectoryWalk.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace echorift {
namespace {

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
        m_pack = m_fileSystem.openForReading(m_packPath);
        if (!m_pack) {
            m_window.showFileError(PackOpenFailedMessage, m_request.src);
            return RunOutcome::Failed;
        }
        DirectoryWalk walk(*m_pack);
        const std::optional<std::int32_t> entryCount = walk.start();
        if (!entryCount)
            return fail(FileAccessErrorMessage);
        m_window.runStarted(*entryCount);

        for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
             step = walk.next()) {
            if (step.kind == DirectoryStep::Kind::Unreadable)
                return fail(FileAccessErrorMessage);
            if (step.kind == DirectoryStep::Kind::Terminator)
                return finish(RunOutcome::Terminated);
            const std::int32_t index = step.index;
            const DisplayName name = displayName(step.record);

            if (index <= m_request.nSkip || !m_request.entries.chooses(index, name.utf8)) {
                m_window.setEntryLine(skippedLine(index, name.utf8));
            } else {
                m_window.setEntryLine(takenUpLine(index, name.utf8));
                m_window.setPercent(percentText(index, *entryCount));
                switch (readEntryData(walk, step.record)) {
                case EntryData::Unreadable:
                    return fail(FileAccessErrorMessage);
                case EntryData::NotWav:
                    m_window.setEntryLine(notWavLine(index, name.utf8));
                    break;
                case EntryData::Riff:
                    if (const char* failure = writeOutput(step.record, name))
                        return fail(failure);
                    if (m_stopped)
                        return finish(RunOutcome::Stopped);
                    m_window.outputWritten(step.record.size);
                    break;
                }
            }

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
        return !stopRequested();
    }

    /// The same between two chunks of the entry in hand.
    bool pumpWithinEntry() {
        m_window.pumpEventsWithinEntry();
        return !stopRequested();
    }

    bool stopRequested() {
        m_stopped = m_stopped || m_window.stopRequested();
        return m_stopped;
    }

    /// Tells what the entry's data is. An entry that fits in one chunk is read whole, prefix
    /// included, with one read; of a larger one only the prefix is read.
    EntryData readEntryData(DirectoryWalk& walk, const PackDirectoryEntry& entry) {
        m_entryInHand = false;
        m_chunk.resize(WaveHeaderPrefixSize + CopyChunkSize);
        const std::optional<EntryData> whole = walk.readWholeEntry(
            entry, {reinterpret_cast<unsigned char*>(m_chunk.data()), m_chunk.size()});
        if (!whole)
            return walk.readEntryData(entry);
        m_entryInHand = *whole == EntryData::Riff;
        return *whole;
    }

    /// Copies one RIFF entry out; the pack stands just behind its prefix, or behind the whole
    /// entry when it is in hand. Returns the failure message, or null when the output is in
    /// place or a stop came first.
    const char* writeOutput(const PackDirectoryEntry& entry, const DisplayName& name) {
        m_failedFile = m_request.OutDir +
                       static_cast<char>(std::filesystem::path::preferred_separator) + name.utf8;
        if (!outputNameRefusal(name.utf8, name.valid).empty())
            return OutputOpenFailedMessage;
        // Joined as text, so that a folder such as "D:" or "" (the root) keeps its meaning.
        const std::filesystem::path outputPath = pathFromUtf8(m_failedFile);

        m_output = m_fileSystem.createOutput(outputPath.parent_path());
        if (!m_output)
            return OutputOpenFailedMessage;
        const auto prefix = outputPrefix(entry.size);
        const std::int64_t owed =
            static_cast<std::int64_t>(entry.size) - static_cast<std::int64_t>(WaveHeaderPrefixSize);
        if (m_entryInHand) {
            // Prefix and data in one write; the prefix's part of it is still the opening phase.
            std::copy(prefix.begin(), prefix.end(), m_chunk.begin());
            if (owed > 0 && !pumpWithinEntry())
                return nullptr; // the output stays unplaced; finishing the run drops it
            const auto size = static_cast<std::size_t>(entry.size);
            const std::size_t written = m_output->write(m_chunk.data(), size);
            if (written < WaveHeaderPrefixSize)
                return OutputOpenFailedMessage;
            if (written < size)
                return FileAccessErrorMessage;
            if (owed > 0)
                m_window.entryProgress(owed, owed);
        } else {
            if (m_output->write(prefix.data(), prefix.size()) != prefix.size())
                return OutputOpenFailedMessage;
            const auto chunkSize = static_cast<std::int64_t>(CopyChunkSize);
            for (std::int64_t total = 0; total < owed;) {
                if (!pumpWithinEntry())
                    return nullptr;
                total += chunkSize;
                const auto size =
                    static_cast<std::size_t>(total > owed ? owed % chunkSize : chunkSize);
                switch (m_output->copyFrom(*m_pack, {m_chunk.data(), size})) {
                case CopyResult::Copied:
                    break;
                case CopyResult::SourceFailed:
                    m_failedFile = m_request.src;
                    return FileAccessErrorMessage;
                case CopyResult::DestinationFailed:
                    return FileAccessErrorMessage;
                }
                m_window.entryProgress(total > owed ? owed : total, owed);
            }
        }

        // Whatever lies at the name is only looked at when the name is taken. Names come in runs:
        // once one was taken, the next is looked at first, which saves a failing attempt when a
        // folder of earlier outputs is overwritten.
        if (m_lastNameTaken) {
            const PathKind existing = m_fileSystem.inspect(outputPath);
            if (existing != PathKind::Missing)
                return replaceOutput(outputPath, existing);
        }
        switch (m_output->placeNew(outputPath)) {
        case Placement::Placed:
            m_lastNameTaken = false;
            break;
        case Placement::Failed:
            return FileAccessErrorMessage;
        case Placement::NameTaken:
            return replaceOutput(outputPath, m_fileSystem.inspect(outputPath));
        }
        m_output.reset();
        m_failedFile = m_request.src;
        return nullptr;
    }

    /// Puts the output in place of `existing`, unless that is the pack, a read-only file, a
    /// folder or anything else that is no plain file or link.
    const char* replaceOutput(const std::filesystem::path& outputPath, PathKind existing) {
        m_lastNameTaken = true;
        if (existing != PathKind::Link && existing != PathKind::RegularFile)
            return FileAccessErrorMessage;
        if (m_fileSystem.isSameFile(outputPath, m_packPath))
            return FileAccessErrorMessage;
        if (!m_output->placeOver(outputPath))
            return FileAccessErrorMessage;
        m_output.reset();
        m_failedFile = m_request.src;
        return nullptr;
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

    RunOutcome fail(const char* message) {
        finish(RunOutcome::Failed);
        m_window.showFileError(message, m_failedFile);
        return RunOutcome::Failed;
    }

    const ExtractionRequest& m_request;
    RunWindow& m_window;
    FileSystem& m_fileSystem;
    const std::filesystem::path m_packPath;
    /// The file a failure concerns: the pack, or the output in hand.
    std::string m_failedFile = m_request.src;
    std::unique_ptr<InputFile> m_pack;
    std::unique_ptr<OutputFile> m_output;
    std::vector<char> m_chunk;
    bool m_stopped = false;
    bool m_entryInHand = false;
    bool m_lastNameTaken = false;
};

} // namespace

RunOutcome ExtractEntries(const ExtractionRequest& request, RunWindow& window,
                          FileSystem& fileSystem) {
    return Run(request, window, fileSystem).execute();
}

} // namespace echorift
