#include "ui/command/CommandLineText.h"

namespace echorift {

std::u16string argumentTextOfCommandLine(std::u16string_view commandLine) {
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    std::size_t at = 0;
    // The program's name is quoted as a whole or ends at the first blank; it has no escapes.
    if (!commandLine.empty() && commandLine.front() == u'"') {
        const std::size_t close = commandLine.find(u'"', 1);
        at = close == std::u16string_view::npos ? commandLine.size() : close + 1;
    }
    while (at < commandLine.size() && !isBlank(commandLine[at]))
        ++at;
    while (at < commandLine.size() && isBlank(commandLine[at]))
        ++at;
    return std::u16string(commandLine.substr(at));
}

} // namespace echorift
