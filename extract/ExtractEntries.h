#pragma once

#include "extract/ExtractionRequest.h"
#include "extract/RunWindow.h"
#include "platform/FileSystem.h"

#include <cstddef>

namespace echorift {

/// The piece of an entry read and written at a time: a copy step is a whole number of them,
/// apart from an entry's last.
inline constexpr std::size_t CopyChunkSize = 30000;

/// How a run ended; every failure has already been shown through the window.
enum class RunOutcome {
    Finished,   ///< Every directory record was handled.
    Terminated, ///< A record of size 0 or less ended the directory.
    Aborted,    ///< The abort flag was set; the entry in hand was finished first.
    Stopped,    ///< The window asked to stop at once; the entry in hand was dropped.
    Failed,     ///< A failure message was shown.
};

/// Writes every RIFF entry of the pack `request.src` as a file of its own into `request.OutDir`,
/// skipping the first `request.nSkip` entries and those `request.entries` does not choose, and
/// reports each step to `window`.
/// Outputs appear complete or not at all: each is written as a file without a name, or under a
/// temporary one where the system has no such files, and named only once complete; however the
/// run ends, also by an exception, no temporary is left.
RunOutcome ExtractEntries(const ExtractionRequest& request, RunWindow& window,
                          FileSystem& fileSystem = localFileSystem());

} // namespace echorift
