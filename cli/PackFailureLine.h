#pragma once

#include "pack/PackFailure.h"

#include <string>

namespace echorift {

/// The failure line of `failure` on stderr, as `replace` and `pack` print it: its file (or the
/// entry it concerns), its kind's text with the entries it names, and the system's reason.
std::string packFailureLine(const PackFailure& failure);

} // namespace echorift
