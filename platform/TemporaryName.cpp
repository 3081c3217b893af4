#include "platform/TemporaryName.h"

#include <cstdio>
#include <random>

namespace echorift {

std::string temporaryName(bool fresh) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    thread_local std::string name;
    if (fresh || name.empty()) {
        char text[40];
        std::snprintf(text, sizeof text, ".echorift-%016llx.tmp",
                      static_cast<unsigned long long>(generator()));
        name = text;
    }
    return name;
}

} // namespace echorift
