#pragma once

#include <ostream>
#include <string>

namespace echorift {

/// How the listing is written.
enum class ListFormat { Text, Json };

/// Lists every directory record of the pack at `packPath` (UTF-8) up to the end of the
/// directory on `out`; a failure message goes to `err`. Returns the exit status.
int runList(const std::string& packPath, ListFormat format, std::ostream& out, std::ostream& err);

} // namespace echorift
