#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// `name` as the filter compares it: full-width letters, digits and signs as their half-width
/// forms (＊ and ？ are wildcards too), and Latin capitals as small letters, since a Japanese
/// user types either.
std::u16string foldedForFilter(std::u16string_view name);

/// The contents window's filter box: a text that names contain, or, where it holds `*` or `?`,
/// a pattern that whole names match as an entry choice does. Both sides are folded alike.
class EntryFilter {
public:
    explicit EntryFilter(std::u16string_view typed = {});

    /// True when the box is empty (only spaces count as empty): every row is shown.
    bool showsEverything() const { return m_text.empty(); }
    /// Whether a name that `foldedForFilter` folded is shown.
    bool shows(std::u16string_view foldedName) const;

private:
    std::u16string m_text;
    std::u32string m_pattern; ///< Set when the text holds a wildcard.
};

/// The positions of the names that `filter` shows, in order, of names `foldedForFilter` folded.
std::vector<std::int32_t> shownRows(const std::vector<std::u16string>& foldedNames,
                                    const EntryFilter& filter);

/// "1,204 / 30,000 項目": the rows shown and all rows.
std::u16string filterCountText(std::int64_t shown, std::int64_t total);

} // namespace echorift
