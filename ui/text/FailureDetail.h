#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// The system's own words for `error` (see reasonText), as the windows show them; empty for no
/// error.
std::u16string systemReason(const std::error_code& error);

/// The detail line of a failure's message box: the file it concerns and, below it, the system's
/// reason in brackets, "<file>\n(<reason>)"; only the file when the system gave no reason.
std::u16string failureDetail(std::u16string_view file, const std::error_code& error);

} // namespace echorift
