#pragma once

#include "extract/EntrySelection.h"

#include <cstdint>
#include <string>

namespace echorift {

/// The inputs of one extraction run; nobody changes them.
struct ExtractionRequest {
    std::string src;             ///< Path of the pack file, UTF-8.
    std::string OutDir;          ///< Output folder, UTF-8, one trailing separator already removed.
    std::int32_t nSkip = 0;      ///< Entries whose 1-based index is at most this are skipped.
    EntrySelection entries = {}; ///< Entries it does not choose are skipped too; by default none.
};

} // namespace echorift
