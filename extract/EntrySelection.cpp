#include "extract/EntrySelection.h"

#include "extract/NamePattern.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace echorift {
namespace {

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The value of decimal digits; nothing when it is beyond any entry's index.
std::optional<std::int32_t> indexOf(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// The length and value of the well-formed UTF-8 sequence at the start of `text`; a length of 0
/// where none starts there.
std::pair<std::size_t, char32_t> sequenceAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, lead};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || length > text.size())
        return {0, 0};
    char32_t value = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0u) != 0x80u)
            return {0, 0};
        value = value << 6 | (next & 0x3Fu);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return {0, 0};
    return {length, value};
}

/// The characters of UTF-8 text. A byte that starts no well-formed sequence is a character of
/// its own, one that no code point equals, so that no text is lost and none is mistaken.
std::u32string codePoints(std::string_view text) {
    // Above every code point, as Unicode ends at U+10FFFF.
    constexpr char32_t StrayByteBase = 0x110000;
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto [length, value] = sequenceAt(text.substr(i));
        if (length == 0) {
            out.push_back(StrayByteBase + static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        out.push_back(value);
        i += length;
    }
    return out;
}

} // namespace

std::string EntrySelection::add(std::string_view spec) {
    if (spec.empty())
        return "an empty entry choice";
    const auto tooLarge = [](std::string_view digits) {
        return "no entry has an index as large as " + std::string(digits);
    };
    if (isDigits(spec)) {
        const std::optional<std::int32_t> index = indexOf(spec);
        if (!index)
            return tooLarge(spec);
        if (*index < 1)
            return "entries count from 1";
        m_choices.push_back({std::string(spec), *index, *index, {}});
        return {};
    }
    if (const std::size_t dash = spec.find('-'); dash != std::string_view::npos) {
        const std::string_view head = spec.substr(0, dash);
        const std::string_view tail = spec.substr(dash + 1);
        const bool bareDigits =
            (isDigits(head) || head.empty()) && (isDigits(tail) || tail.empty());
        if (bareDigits && (head.empty() || tail.empty()))
            return "a range needs both ends, as in 3-9";
        if (bareDigits) {
            const std::optional<std::int32_t> first = indexOf(head);
            if (!first)
                return tooLarge(head);
            // A range may run past the last index there can be.
            const std::int32_t last = indexOf(tail).value_or(INT32_MAX);
            if (*first < 1)
                return "entries count from 1";
            if (*first > last)
                return "the range " + std::string(spec) + " runs backwards";
            m_choices.push_back({std::string(spec), *first, last, {}});
            return {};
        }
    }
    m_choices.push_back({std::string(spec), 0, 0, codePoints(spec)});
    return {};
}

void EntrySelection::addIndex(std::int32_t index) {
    m_choices.push_back({std::to_string(index), index, index, {}});
}

bool EntrySelection::chooses(std::int32_t index, std::string_view name) const {
    if (takesEverything())
        return true;
    for (std::size_t choice = 0; choice < m_choices.size(); ++choice)
        if (choiceChooses(choice, index, name))
            return true;
    return false;
}

bool EntrySelection::choiceChooses(std::size_t choice, std::int32_t index,
                                   std::string_view name) const {
    const Choice& chosen = m_choices[choice];
    if (chosen.pattern.empty())
        return index >= chosen.first && index <= chosen.last;
    return matchesNamePattern(chosen.pattern, codePoints(name));
}

} // namespace echorift
