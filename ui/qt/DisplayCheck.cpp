#include "ui/qt/DisplayCheck.h"

#include <cstdlib>

namespace echorift {
namespace {

[[maybe_unused]] bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::string missingDisplayMessage([[maybe_unused]] const std::string& program) {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    // Without a display server Qt aborts with a cryptic message; say what to do instead.
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return {};
    return "echorift: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Start it under a virtual display, for example:\n"
           "    xvfb-run -a " +
           program +
           " [PACK.fpk]\n"
           "or extract without windows with the command-line tool:\n"
           "    echorift-cli extract PACK.fpk -o FOLDER\n";
#else
    return {};
#endif
}

} // namespace echorift
