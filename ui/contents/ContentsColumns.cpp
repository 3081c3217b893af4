/*
 * Produces the contents list's cell texts, with each row's edits applied, and the sample texts
 * that each column's width is measured by.
 */
#include "ui/contents/ContentsColumns.h"

#include "ui/text/DigitGrouping.h"

namespace echorift {

std::u16string contentsCellText(const ContentsRow& listed, ContentsColumn column,
                                std::optional<std::int32_t> playingEntry, const PackEdits& edits) {
    // Every column but the name reads the replacement's row where the edits mark one; the name
    // goes through editedNameCellText with the listed row and the playing entry.
    const ContentsRow& shown = edits.shownRow(listed);
    switch (column) {
    case ContentsColumn::Index: {
        const std::string digits = std::to_string(shown.index);
        // The digits are ASCII, so widening each char gives the UTF-16 text: index 42 becomes
        // u"42".
        return std::u16string(digits.begin(), digits.end());
    }
    case ContentsColumn::Name:
        return editedNameCellText(listed, playingEntry, edits);
    case ContentsColumn::Size:
        return groupedDigits(shown.size);
    case ContentsColumn::Format:
        return shown.formatText;
    case ContentsColumn::Duration:
        break;
    }
    return shown.durationText;
}

std::vector<std::u16string> contentsWidthSamples(ContentsColumn column,
                                                 const std::vector<std::u16string>& formatTexts) {
    switch (column) {
    case ContentsColumn::Index:
        // Zeros stand for any digit of the widest number each column shows, such as a ten-digit
        // grouped size.
        return {u"00000"};
    case ContentsColumn::Name:
        return {u"0000000000000000"};
    case ContentsColumn::Size:
        return {u"0,000,000,000"};
    case ContentsColumn::Format: {
        // The long common format leads the samples, so the column fits it even when no row shows
        // it.
        std::vector<std::u16string> samples{u"PCM 44100Hz 16bit 2ch"};
        samples.insert(samples.end(), formatTexts.begin(), formatTexts.end());
        return samples;
    }
    case ContentsColumn::Duration:
        break;
    }
    return {u"000:00.0"};
}

} // namespace echorift
