#pragma once

#include "pack/PackFailure.h"
#include "pack/WaveInfo.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace echorift {

/// A file opened to become an entry's data, or why it cannot be one.
struct ReplacementFile {
    std::unique_ptr<InputFile> file; ///< Null on a failure.
    std::int32_t size = 0;
    std::optional<PackFailure> failure;
};

/// Opens `path` and checks that it can become an entry's data: a RIFF/WAVE file (any data with
/// `anyData`), not empty and no larger than an entry can be. The file is left open for its
/// header to be read.
ReplacementFile openReplacement(FileSystem& fileSystem, const std::filesystem::path& path,
                                bool anyData = false);

/// Whether two RIFF headers tell the same format (tag, channels, rate and bits); a null header,
/// or one without a format, is the same only as another such.
bool sameFormat(const WaveInfo* a, const WaveInfo* b);

} // namespace echorift
