#pragma once

#include "extract/ChoiceTally.h"
#include "extract/ExtractEntries.h"
#include "extract/ExtractionRequest.h"
#include "extract/RunWindow.h"
#include "platform/FileSystem.h"

#include <optional>
#include <string>
#include <system_error>

namespace echorift {

/// What extracting one pack came to.
struct PackExtraction {
    ChoiceTally tally;
    /// How the run ended; none when it did not start: no entry chosen, or no output folder.
    std::optional<RunOutcome> outcome;
    std::string failedFolder;    ///< UTF-8; the output folder, or one above it, that was not made.
    std::error_code folderError; ///< Why `failedFolder` was not made; empty when it was.
};

/// When the folders a pack's run made are taken away again, if they are still empty.
enum class FolderCleanup {
    UnlessFinished,       ///< When the run did not finish.
    UnlessEveryChoiceHit, ///< The same, and when a choice chose nothing.
};

/// One pack's extraction, whoever shows it: tallies the request's choices, makes the missing
/// output folders (as `mkdir -p`), runs `ExtractEntries`, and takes away again the folders it
/// made where `cleanup` says. Safe to call from several threads at once.
PackExtraction extractPack(const ExtractionRequest& request, RunWindow& window,
                           FileSystem& fileSystem = localFileSystem(),
                           FolderCleanup cleanup = FolderCleanup::UnlessFinished);

} // namespace echorift
