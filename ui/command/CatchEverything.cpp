#include "ui/command/CatchEverything.h"

#include "extract/RunMessages.h"

namespace echorift {

int runCatchingEverything(const std::function<int()>& program,
                          const std::function<void(const std::string&)>& showFailure) noexcept {
    try {
        return program();
    } catch (...) {
        try {
            showFailure(currentExceptionMessage());
        } catch (...) {
            // Not even the message could be shown: the exit status is all that is left to tell.
        }
    }
    return 1;
}

} // namespace echorift
