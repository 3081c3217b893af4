/*
 * Makes text fit for a terminal: escapeControls rewrites the UTF-8 control bytes that a terminal
 * would act on, terminalColumns and cutToColumns measure and trim UTF-16 text by display columns
 * through the shared columnsOf and characterAt helpers, and failureLine builds one stderr line
 * from a file, a message and either a system reason or pack damage.
 */
#include "cli/TerminalText.h"

#include "extract/RunMessages.h"
#include "platform/SystemReason.h"

#include <cstdio>
#include <utility>

namespace echorift {

std::string escapeControls(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    char code[8];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Each C0 control and DEL becomes four visible characters, so an escape byte 0x1B is
        // printed as "\x1b".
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

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

int columnsOf(char32_t c) {
    // Combining diacritics, the kana voicing marks, U+200B and variation selectors take no column.
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x3099 && c <= 0x309A) || c == 0x200B ||
        (c >= 0xFE00 && c <= 0xFE0F))
        return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

/// The character at `at` and how many code units it takes.
std::pair<char32_t, std::size_t> characterAt(std::u16string_view text, std::size_t at) {
    // A pair is joined into one code point: D83C DF00 gives 0x10000 + (0x3C << 10) + 0x300 =
    // 0x1F300, which columnsOf counts as two. A high surrogate in the last unit is taken alone, as
    // one unit.
    if (isHighSurrogate(text[at]) && at + 1 < text.size())
        return {0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) +
                    (static_cast<char32_t>(text[at + 1]) - 0xDC00),
                2};
    return {text[at], 1};
}

} // namespace

int terminalColumns(std::u16string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [character, units] = characterAt(text, at);
        columns += columnsOf(character);
        at += units;
    }
    return columns;
}

std::u16string cutToColumns(std::u16string_view text, int columns) {
    int used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [character, units] = characterAt(text, at);
        // Stops before the first character that would pass the limit, so "あい" cut to 3 columns
        // keeps only "あ". A zero or negative limit keeps nothing.
        if (used + columnsOf(character) > columns)
            break;
        used += columnsOf(character);
        at += units;
    }
    return std::u16string(text.substr(0, at));
}

std::string failureLine(std::string_view file, std::string_view message,
                        const std::error_code& error, const PackDamage& damage) {
    std::string line = "echorift-cli: ";
    if (!file.empty())
        line += escapeControls(file) + ": ";
    line += message;
    // A system reason wins over pack damage when both are set.
    if (error)
        line += " (" + reasonText(error) + ")";
    else if (damage)
        line += " (" + packDamageText(damage) + ")";
    return line + '\n';
}

} // namespace echorift
