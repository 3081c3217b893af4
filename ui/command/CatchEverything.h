#pragma once

#include <functional>
#include <string>

namespace echorift {

/// The program's last word on what it did not expect: runs `program` and returns its exit code;
/// should it throw, hands `showFailure` the message of what was thrown (UTF-8, as the run's
/// messages are) and returns 1. Nothing escapes, not even from `showFailure`: when the message
/// cannot be shown, the exit status is all that is left to tell.
int runCatchingEverything(const std::function<int()>& program,
                          const std::function<void(const std::string&)>& showFailure) noexcept;

} // namespace echorift
