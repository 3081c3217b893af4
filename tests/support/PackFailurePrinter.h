#pragma once

#include "pack/PackFailure.h"
#include "platform/Utf8Path.h"

#include <ostream>

namespace echorift {

/// How a test's failure message shows a pack writer's failure: its kind's number, the entries,
/// the file and the system's reason.
inline void PrintTo(const PackFailure& failure, std::ostream* out) {
    *out << "{kind " << static_cast<int>(failure.kind) << ", entries " << failure.entry << "/"
         << failure.otherEntry << ", " << utf8FromPath(failure.file) << ", "
         << failure.error.message() << "}";
}

} // namespace echorift
