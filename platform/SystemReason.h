#pragma once

#include <string>
#include <system_error>

namespace echorift {

/// The system's own words for `error`, as UTF-8, in the user's language where the system has
/// it (FormatMessageW on Windows; strerror under the user's locale elsewhere).
std::string reasonText(const std::error_code& error);

} // namespace echorift
