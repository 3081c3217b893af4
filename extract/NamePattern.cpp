#include "extract/NamePattern.h"

namespace echorift {

bool matchesNamePattern(std::u32string_view pattern, std::u32string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::u32string_view::npos;
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        // A star is always a wildcard, even where the name holds a star too.
        if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt != std::u32string_view::npos) {
            // Let the last star take one more character and try again from there.
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace echorift
