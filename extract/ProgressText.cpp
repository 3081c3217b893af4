/*
 * Formats the run's entry lines and its percentage as text.
 */
#include "extract/ProgressText.h"

#include <charconv>

namespace echorift {

std::string takenUpLine(std::int32_t index, const std::string& name) {
    return std::to_string(index) + "... " + name;
}

std::string skippedLine(std::int32_t index, const std::string& name) {
    return std::to_string(index) + "... Skipped (" + name + ")";
}

std::string notWavLine(std::int32_t index, const std::string& name) {
    return std::to_string(index) + "... Not Wav format (" + name + ")";
}

// `to_chars` with fixed format and precision 1 ignores the locale: index 1 of 3 gives 33.333…,
// written "33.3", then "%" is appended.
std::string percentText(std::int32_t index, std::int32_t entryCount) {
    const double percent = static_cast<double>(index) * 100.0 / static_cast<double>(entryCount);
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 1);
    return std::string(text, result.ptr) + "%";
}

} // namespace echorift
