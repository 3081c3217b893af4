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
    void addIndex(std::int32_t index) { m_ranges.push_back({index, index}); }

    /// True when no choice was added: every entry is taken.
    bool takesEverything() const { return m_ranges.empty() && m_patterns.empty(); }

    /// Whether entry `index` (from 1) with display name `name` (UTF-8) is chosen.
    bool chooses(std::int32_t index, std::string_view name) const;

private:
    struct Range {
        std::int32_t first;
        std::int32_t last;
    };
    std::vector<Range> m_ranges;
    std::vector<std::u32string> m_patterns;
};

} // namespace echorift
