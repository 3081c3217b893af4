#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// Which entries a run takes up: every one, or those that an index ("7"), a range ("3-9") or a
/// name pattern ("ド*.wav", "?.wav") chooses. Patterns are matched against display names as text,
/// character by character, never against the file system.
class EntrySelection {
public:
    /// Adds one choice. Returns why `spec` is not one (a range that runs backwards, an index of
    /// 0, an empty pattern), or an empty string when it was added.
    std::string add(std::string_view spec);

    /// Adds the one entry at `index` (from 1).
    void addIndex(std::int32_t index);

    /// True when no choice was added: every entry is taken.
    bool takesEverything() const { return m_choices.empty(); }

    /// Whether entry `index` (from 1) with display name `name` (UTF-8) is chosen.
    bool chooses(std::int32_t index, std::string_view name) const;

    /// The number of choices added.
    std::size_t choiceCount() const { return m_choices.size(); }
    /// Choice `choice` (from 0, in the order added) as it was given.
    const std::string& choiceText(std::size_t choice) const { return m_choices[choice].text; }
    /// Whether choice `choice` alone chooses entry `index` with display name `name` (UTF-8).
    bool choiceChooses(std::size_t choice, std::int32_t index, std::string_view name) const;

private:
    struct Choice {
        std::string text;
        std::int32_t first = 0; ///< The range of indexes, when `pattern` is empty.
        std::int32_t last = 0;
        std::u32string pattern;
    };
    std::vector<Choice> m_choices;
};

} // namespace echorift
