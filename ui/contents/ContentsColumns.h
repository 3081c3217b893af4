#pragma once

#include "ui/contents/PackContents.h"
#include "ui/editor/PackEdits.h"
#include "ui/text/WindowTexts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// One column of the contents window's list, as every front end shows it.
struct ContentsColumnLook {
    std::u16string_view title;
    bool number; ///< Its texts are numbers, set against the column's right edge.
};

/// The list's columns from left to right, in the order of ContentsColumn: 番号, 名前, サイズ,
/// 形式, 長さ.
inline constexpr std::array<ContentsColumnLook, 5> ContentsColumns{{
    {texts::IndexColumn, true},
    {texts::NameColumn, false},
    {texts::SizeColumn, true},
    {texts::FormatColumn, false},
    {texts::DurationColumn, true},
}};

/// The look of `column`.
inline const ContentsColumnLook& lookOf(ContentsColumn column) {
    return ContentsColumns[static_cast<std::size_t>(column)];
}

/// The text of `listed`'s cell in `column`, where `listed` is the row as the pack has it: the
/// number, the size with its digits grouped, the format and the length of its replacement where
/// `edits` marks one; the name marked while the entry plays and where it is to be replaced.
std::u16string contentsCellText(const ContentsRow& listed, ContentsColumn column,
                                std::optional<std::int32_t> playingEntry, const PackEdits& edits);

/// What a column's width is measured by, in place of 20,000 rows' own texts, which would cost
/// more to measure than to list: the widest number of each number column, every format text of
/// the rows (`formatTexts`, each once) beside the commonest long one, and for the name, which
/// takes the room the others leave, the least it keeps. Each front end adds its own padding.
std::vector<std::u16string> contentsWidthSamples(ContentsColumn column,
                                                 const std::vector<std::u16string>& formatTexts);

} // namespace echorift
