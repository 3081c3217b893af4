#pragma once

#include <string>

namespace echorift {

/// Why no window can be shown in this session, with advice, or empty when one can.
/// `program` is the name the program was started by.
std::string missingDisplayMessage(const std::string& program);

} // namespace echorift
