// What README promises of `--entry SPEC`, written apart from the selection's code: an index
// ("7"), a range ("3-9") or a name pattern with `*` and `?` matched against the entries' names as
// text, case counting; a number is always an index. The selection's own contract adds that an
// empty choice, an index of 0, a range with one end or running backwards and an index past any
// entry's are refused, and that a range may run past the last index there can be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echorift::fuzz {

/// One choice as the reference reads it.
struct ReferenceChoice {
    enum Kind { Refused, Index, Pattern } kind = Refused;
    std::int64_t first = 0; ///< Of an index or a range.
    std::int64_t last = 0;
    std::vector<std::string> pattern; ///< Its characters, each as its bytes.
};

/// The characters of `text`: each well-formed UTF-8 sequence (Unicode's table of well-formed
/// byte sequences), or else one byte on its own.
inline std::vector<std::string> characters(std::string_view text) {
    const auto inRange = [&text](std::size_t at, unsigned low, unsigned high) {
        if (at >= text.size())
            return false;
        const auto byte = static_cast<unsigned char>(text[at]);
        return byte >= low && byte <= high;
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF && inRange(i + 1, 0x80, 0xBF))
            length = 2;
        else if ((lead == 0xE0 && inRange(i + 1, 0xA0, 0xBF)) ||
                 (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) &&
                  inRange(i + 1, 0x80, 0xBF)) ||
                 (lead == 0xED && inRange(i + 1, 0x80, 0x9F)))
            length = inRange(i + 2, 0x80, 0xBF) ? 3 : 1;
        else if ((lead == 0xF0 && inRange(i + 1, 0x90, 0xBF)) ||
                 (lead >= 0xF1 && lead <= 0xF3 && inRange(i + 1, 0x80, 0xBF)) ||
                 (lead == 0xF4 && inRange(i + 1, 0x80, 0x8F)))
            length = inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF) ? 4 : 1;
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

/// Decimal digits as a number, or -1 when beyond any 32-bit index.
inline std::int64_t referenceNumber(std::string_view digits) {
    const std::size_t nonZero = digits.find_first_not_of('0');
    const std::string_view significant =
        nonZero == std::string_view::npos ? std::string_view() : digits.substr(nonZero);
    if (significant.size() > 10)
        return -1;
    std::int64_t value = 0;
    for (const char c : significant)
        value = value * 10 + (c - '0');
    return value > 2147483647 ? -1 : value;
}

inline ReferenceChoice referenceChoice(std::string_view spec) {
    const auto digitsOnly = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    ReferenceChoice choice;
    if (spec.empty())
        return choice;
    if (digitsOnly(spec)) {
        const std::int64_t index = referenceNumber(spec);
        if (index >= 1)
            choice = {ReferenceChoice::Index, index, index, {}};
        return choice;
    }
    const std::size_t dash = spec.find('-');
    if (dash != std::string_view::npos && digitsOnly(spec.substr(0, dash)) &&
        digitsOnly(spec.substr(dash + 1))) {
        const std::string_view head = spec.substr(0, dash);
        const std::string_view tail = spec.substr(dash + 1);
        if (head.empty() || tail.empty())
            return choice;
        const std::int64_t first = referenceNumber(head);
        std::int64_t last = referenceNumber(tail);
        if (last < 0)
            last = 2147483647;
        if (first >= 1 && first <= last)
            choice = {ReferenceChoice::Index, first, last, {}};
        return choice;
    }
    choice.kind = ReferenceChoice::Pattern;
    choice.pattern = characters(spec);
    return choice;
}

/// `*` any run of characters, `?` one character, anything else itself: by dynamic programming
/// over the two sequences of characters.
inline bool referenceMatches(const std::vector<std::string>& pattern,
                             const std::vector<std::string>& text) {
    // matched[t]: the pattern so far matches the first t characters of the text.
    std::vector<char> matched(text.size() + 1, 0);
    matched[0] = 1;
    for (const std::string& p : pattern) {
        std::vector<char> next(text.size() + 1, 0);
        for (std::size_t t = 0; t <= text.size(); ++t) {
            if (p == "*")
                next[t] = matched[t] || (t > 0 && next[t - 1]);
            else if (t > 0)
                next[t] = matched[t - 1] && (p == "?" || p == text[t - 1]);
        }
        matched.swap(next);
    }
    return matched[text.size()] != 0;
}

/// Whether the accepted `choices` choose entry `index` named `name`; every entry when there is
/// none.
inline bool referenceChooses(const std::vector<ReferenceChoice>& choices, std::int64_t index,
                             std::string_view name) {
    bool any = false;
    const std::vector<std::string> text = characters(name);
    for (const ReferenceChoice& choice : choices) {
        if (choice.kind == ReferenceChoice::Refused)
            continue;
        any = true;
        if (choice.kind == ReferenceChoice::Index ? index >= choice.first && index <= choice.last
                                                  : referenceMatches(choice.pattern, text))
            return true;
    }
    return !any;
}

} // namespace echorift::fuzz
