#pragma once

#include "pack/PackDamage.h"

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// The system's own words for `error` (see reasonText), as the windows show them; empty for no
/// error.
std::u16string systemReason(const std::error_code& error);

/// The system's reason for a failure, or else what is wrong with a damaged pack; empty when there
/// is neither.
std::u16string failureReason(const std::error_code& error, const PackDamage& damage);

/// The detail line of a failure's message box: the file it concerns and, below it, the system's
/// reason in brackets, "<file>\n(<reason>)", or what is wrong with a damaged pack in its place,
/// broken between phrases where it is long; only the file when there is neither.
std::u16string failureDetail(std::u16string_view file, const std::error_code& error,
                             const PackDamage& damage = {});

} // namespace echorift
