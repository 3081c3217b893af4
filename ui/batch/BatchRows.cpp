/*
 * Turns each pack's status into its row text and the whole batch's progress share;
 * BatchCommand::update calls both with the same status snapshot.
 */
#include "ui/batch/BatchRows.h"

#include "extract/RunMessages.h"
#include "platform/Utf8Path.h"
#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <charconv>

namespace echorift {
namespace {

// Plain digits without grouping, unlike the summary's counts.
std::u16string count(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

} // namespace

std::u16string packRowState(const PackStatus& status, bool ended) {
    switch (status.state) {
    case PackState::Waiting:
        return ended ? std::u16string(texts::NotRunState) : u"待機中";
    case PackState::Running:
        return count(status.filesWritten) + u" 個取り出し中";
    case PackState::Finished:
        return u"完了 " + count(status.filesWritten) + u" 個";
    case PackState::Aborted:
    case PackState::Stopped:
        return u"中止 " + count(status.filesWritten) + u" 個";
    case PackState::Failed:
        break;
    }
    // Failed leaves the switch so its message can be built here, with the damage text added when
    // the pack was damaged.
    std::u16string text = u"失敗: " + fromUtf8(status.message);
    if (status.damage)
        text += u" (" + fromUtf8(packDamageText(status.damage)) + u")";
    return text;
}

double batchFraction(const std::vector<PackStatus>& statuses) {
    if (statuses.empty())
        return 0;
    double done = 0;
    for (const PackStatus& status : statuses) {
        // A pack left by an abort counts as far as it got, so an aborted batch never shows 100%.
        if (status.state == PackState::Running || status.state == PackState::Aborted ||
            status.state == PackState::Stopped) {
            // Every entry line starts with the entry's index.
            std::int32_t index = 0;
            const std::string& line = status.entryLine;
            // A line that does not start with digits leaves index at 0, so that pack counts as not
            // begun.
            std::from_chars(line.data(), line.data() + line.size(), index);
            // Example: entry 30 of 120 adds 0.25; the clamp holds an index past the count at 1,
            // and a zero count adds nothing.
            if (status.entryCount > 0)
                done += std::clamp(static_cast<double>(index) / status.entryCount, 0.0, 1.0);
        } else if (status.state != PackState::Waiting) {
            done += 1;
        }
    }
    // Each pack weighs the same whatever its size; e.g. of two packs, one finished and one at 0.25
    // give 0.625.
    return done / static_cast<double>(statuses.size());
}

} // namespace echorift
