#include "cli/TerminalText.h"

#include "platform/SystemReason.h"

#include <cstdio>

namespace echorift {

std::string escapeControls(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    char code[8];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // Terminals may obey C1 controls, such as U+009B (CSI), in UTF-8 too.
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
            escaped += code;
        } else {
            escaped += utf8[i];
        }
    }
    return escaped;
}

std::string failureLine(std::string_view file, std::string_view message,
                        const std::error_code& error) {
    std::string line = "echorift-cli: ";
    if (!file.empty())
        line += escapeControls(file) + ": ";
    line += message;
    if (error)
        line += " (" + reasonText(error) + ")";
    return line + '\n';
}

} // namespace echorift
