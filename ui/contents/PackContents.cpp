/*
 * Reads a pack's directory into list rows for the contents window. Each entry's header is read for
 * its RIFF format and length. A directory that breaks off keeps the rows read so far, with a
 * message and a partial mark, and anything thrown leaves no rows at all. Also builds the window
 * title, the distinct format texts, a stable sort by column and the shown length text.
 */
#include "ui/contents/PackContents.h"

#include "extract/RunMessages.h"
#include "pack/DirectoryWalk.h"
#include "platform/Utf8Path.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace echorift {
namespace {

std::u16string fromAscii(std::string_view text) {
    // Widens each byte to one UTF-16 unit, which keeps ASCII text as it is.
    return std::u16string(text.begin(), text.end());
}

std::u16string formatTextOf(const WaveInfo& wave) {
    // Any of these header problems gives the broken-header text; a wave with other problems still
    // has its format described.
    if (wave.problems &
        (WaveInfo::Unreadable | WaveInfo::NoFormat | WaveInfo::FormatTooShort | WaveInfo::NotWave))
        return std::u16string(texts::BrokenHeaderFormat);
    return fromAscii(formatDescription(wave));
}

} // namespace

ContentsRow readContentsRow(InputFile& source, std::int32_t index,
                            const PackDirectoryEntry& record) {
    ContentsRow row;
    row.index = index;
    // The index comes from the walk, not from the row's position, so it stays with the entry
    // however the list is sorted.
    row.name = fromUtf8(displayName(record).utf8);
    row.size = record.size;
    EntryHeader header = readEntryHeader(source, record);
    row.riff = header.data == EntryData::Riff;
    // A non-RIFF entry gets a format text telling why, and no length: unreadable data is shown as
    // outside the pack, anything else as not a wave.
    if (!row.riff) {
        row.formatText =
            header.data == EntryData::Unreadable ? texts::OutsidePackFormat : texts::NotWaveFormat;
        return row;
    }
    row.wave = *header.wave;
    row.formatText = formatTextOf(row.wave);
    // A header that cannot be read gives no length to trust.
    if (row.formatText == texts::BrokenHeaderFormat)
        return row;
    // A wave that gives no duration leaves the length cell empty.
    if (const std::optional<double> seconds = row.wave.durationSeconds())
        row.durationText = durationText(*seconds);
    return row;
}

namespace {

std::u16string failureAt(std::u16string_view message, std::u16string_view packPath,
                         const std::error_code& error = {}) {
    // The message comes first, then a line with the pack path and the system's reason from
    // failureDetail.
    return std::u16string(message) + u"\n" + failureDetail(packPath, error);
}

void readInto(PackContents& contents, std::u16string_view packPath, FileSystem& fileSystem) {
    Opened<InputFile> opened = fileSystem.openForReading(std::filesystem::path(packPath));
    if (!opened.file) {
        contents.failure = failureAt(fromUtf8(PackOpenFailedMessage), packPath, opened.error);
        return;
    }
    // The unique_ptr holds the pack for the whole walk and releases it on every return or throw.
    const std::unique_ptr<InputFile> pack = std::move(opened.file);
    DirectoryWalk walk(*pack);
    if (!walk.start()) {
        contents.failure = failureAt(fromUtf8(FileAccessErrorMessage), packPath, pack->lastError());
        return;
    }
    // The loop runs while the walk yields an entry or an unreadable step; any other step ends the
    // directory.
    for (DirectoryStep step = walk.next();
         step.kind == DirectoryStep::Kind::Entry || step.kind == DirectoryStep::Kind::Unreadable;
         step = walk.next()) {
        // An unreadable step keeps the rows read before it, marks the list partial and names the
        // pack in the failure.
        if (step.kind == DirectoryStep::Kind::Unreadable) {
            contents.failure = failureAt(texts::DirectoryCutMessage, packPath, pack->lastError());
            contents.partial = true;
            break;
        }
        contents.rows.push_back(readContentsRow(*pack, step.index, step.record));
    }
}

} // namespace

PackContents readPackContents(std::u16string_view packPath, FileSystem& fileSystem) {
    PackContents contents;
    try {
        readInto(contents, packPath, fileSystem);
    } catch (...) {
        // Rows too many for memory: none are kept, and the window says why.
        contents.rows = {};
        // Assigning an empty vector gives back the rows' memory, which clear() would keep.
        contents.partial = false;
        contents.failure = failureAt(fromUtf8(currentExceptionMessage()), packPath);
    }
    return contents;
}

std::u16string contentsTitle(std::u16string_view packPath, bool partial) {
    // The title is the contents caption, " - " and the pack path, with the partial mark added when
    // the directory broke off.
    std::u16string title = std::u16string(texts::ContentsTitle) + u" - " + std::u16string(packPath);
    if (partial)
        title += texts::PartialListMark;
    return title;
}

std::vector<std::u16string> distinctFormatTexts(const std::vector<ContentsRow>& rows) {
    std::vector<std::u16string> texts;
    // Keeps each format in the order first met; each row is searched against the texts found so
    // far.
    for (const ContentsRow& row : rows)
        if (std::find(texts.begin(), texts.end(), row.formatText) == texts.end())
            texts.push_back(row.formatText);
    return texts;
}

void sortContents(std::vector<ContentsRow>& rows, ContentsColumn column, bool ascending) {
    const auto seconds = [](const ContentsRow& row) {
        // Non-RIFF rows and waves without a duration sort as -1 seconds, before every real length
        // when ascending.
        return row.riff ? row.wave.durationSeconds().value_or(-1.0) : -1.0;
    };
    const auto less = [&](const ContentsRow& a, const ContentsRow& b) {
        switch (column) {
        case ContentsColumn::Index:
            return a.index < b.index;
        case ContentsColumn::Name:
            return a.name < b.name;
        case ContentsColumn::Size:
            return a.size < b.size;
        case ContentsColumn::Format:
            return a.formatText < b.formatText;
        case ContentsColumn::Duration:
            break;
        }
        // Lengths compare as seconds, not as the shown text, so 10:00.0 sorts after 9:59.9.
        return seconds(a) < seconds(b);
    };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(
            rows.begin(), rows.end(),
            [&less](const ContentsRow& a, const ContentsRow& b) { return less(b, a); });
}

std::u16string durationText(double seconds) {
    // A short sound keeps the digits that tell it from none: 20 ms is "0:00.02", not "0:00.0".
    char text[32];
    // Hundredths are used from 5 ms up and thousandths below that: 0.003 s rounds to 3 and gives
    // "0:00.003".
    if (seconds > 0 && seconds < 0.05) {
        const bool hundredths = seconds >= 0.005;
        std::snprintf(text, sizeof text, hundredths ? "0:00.%02lld" : "0:00.%03lld",
                      static_cast<long long>(std::llround(seconds * (hundredths ? 100 : 1000))));
        return fromAscii(text);
    }
    // Negative lengths show as zero. 125.04 s rounds to 1250 tenths, which gives 1250/600 = 2
    // minutes, 125 % 60 = 5 seconds and 0 tenths: "2:05.0".
    const auto tenths = static_cast<long long>(std::llround(std::max(seconds, 0.0) * 10));
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return fromAscii(text);
}

} // namespace echorift
