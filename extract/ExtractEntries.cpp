#include "ExtractEntries.h"

#include "DirectoryWalk.h"
#include "OutputName.h"
#include "ProgressText.h"
#include "RunMessages.h"
#include "Utf8Path.h"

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
    ~Run() { removeTemporary(); }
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
                switch (walk.readEntryData(step.record)) {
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
        m_stopped = m_stopped || m_window.stopRequested();
        return !m_stopped;
    }

    /// Copies one RIFF entry out; the pack stands just behind its prefix.
    /// Returns the failure message, or null when the output is in place or a stop came first.
    const char* writeOutput(const PackDirectoryEntry& entry, const DisplayName& name) {
        m_failedFile = m_request.OutDir +
                       static_cast<char>(std::filesystem::path::preferred_separator) + name.utf8;
        if (!outputNameRefusal(name.utf8, name.valid).empty())
            return OutputOpenFailedMessage;
        // Joined as text, so that a folder such as "D:" or "" (the root) keeps its meaning.
        const std::filesystem::path outputPath =
            pathFromUtf8(m_request.OutDir +
                         static_cast<char>(std::filesystem::path::preferred_separator) + name.utf8);

        const PathKind existing = m_fileSystem.inspect(outputPath);
        if (existing != PathKind::Missing && m_fileSystem.isSameFile(outputPath, m_packPath))
            return FileAccessErrorMessage;
        if (existing != PathKind::Missing && existing != PathKind::Link &&
            existing != PathKind::RegularFile)
            return FileAccessErrorMessage;

        CreatedFile output = m_fileSystem.createTemporary(outputPath.parent_path());
        if (!output.file)
            return OutputOpenFailedMessage;
        m_temporaryPath = output.path;
        const auto prefix = outputPrefix(entry.size);
        if (!output.file->write(prefix.data(), prefix.size()))
            return OutputOpenFailedMessage;

        const std::int64_t owed =
            static_cast<std::int64_t>(entry.size) - static_cast<std::int64_t>(WaveHeaderPrefixSize);
        const auto chunkSize = static_cast<std::int64_t>(CopyChunkSize);
        m_chunk.resize(CopyChunkSize);
        for (std::int64_t total = 0; total < owed;) {
            if (!pump())
                return nullptr; // the output stays unfinished; the caller removes it
            total += chunkSize;
            const auto size = static_cast<std::size_t>(total > owed ? owed % chunkSize : chunkSize);
            if (!m_pack->readExact(m_chunk.data(), size)) {
                m_failedFile = m_request.src;
                return FileAccessErrorMessage;
            }
            if (!output.file->write(m_chunk.data(), size))
                return FileAccessErrorMessage;
            m_window.entryProgress(total > owed ? owed : total, owed);
        }

        if (!output.file->close() || !m_fileSystem.replace(output.path, outputPath))
            return FileAccessErrorMessage;
        m_temporaryPath.clear();
        m_failedFile = m_request.src;
        return nullptr;
    }

    RunOutcome finish(RunOutcome outcome) {
        m_pack.reset();
        removeTemporary();
        return outcome;
    }

    void removeTemporary() {
        if (!m_temporaryPath.empty()) {
            m_fileSystem.remove(m_temporaryPath);
            m_temporaryPath.clear();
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
    std::filesystem::path m_temporaryPath;
    std::vector<char> m_chunk;
    bool m_stopped = false;
};

} // namespace

RunOutcome ExtractEntries(const ExtractionRequest& request, RunWindow& window,
                          FileSystem& fileSystem) {
    return Run(request, window, fileSystem).execute();
}

} // namespace echorift
