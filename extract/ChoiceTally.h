#pragma once

#include "extract/ExtractionRequest.h"
#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace echorift {

/// How the entry choices of a request meet the pack's directory.
struct ChoiceTally {
    std::vector<std::string> choosingNothing; ///< Choices that choose no entry, as given.
    bool anyEntryChosen = true;               ///< False when the run would take up nothing.
};

/// Reads the directory of `request.src` as a run of `request` would, up to its end or its
/// terminator, and tells which choices of `request.entries` choose none of the entries past the
/// first `request.nSkip`. Nothing is reported when every entry is taken, or when the directory
/// cannot be read: the run itself tells why.
ChoiceTally tallyChoices(const ExtractionRequest& request,
                         FileSystem& fileSystem = localFileSystem());

} // namespace echorift
