#pragma once

#include "pack/PackFormat.h"
#include "pack/WaveInfo.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// One entry of a pack as the contents window lists it.
struct ContentsRow {
    std::int32_t index = 0;
    std::u16string name;
    std::int32_t size = 0;
    bool riff = false;
    WaveInfo wave;               ///< Meaningful only for a RIFF entry.
    std::u16string formatText;   ///< "PCM 44100Hz 16bit 2ch", or why it is no sound.
    std::u16string durationText; ///< "1:05.3", or empty.
};

/// What a pack holds, up to the end of its directory.
struct PackContents {
    std::vector<ContentsRow> rows;
    /// What is wrong with a pack that cannot be opened or read, with its path; the rows before
    /// it stay.
    std::u16string failure;
    /// The directory broke off: the rows are those before.
    bool partial = false;
};

/// The row of entry `index`, whose record is `record`, with its data read from `source`.
ContentsRow readContentsRow(InputFile& source, std::int32_t index,
                            const PackDirectoryEntry& record);

/// Reads the directory of the pack at `packPath` and the header of every RIFF entry.
PackContents readPackContents(std::u16string_view packPath,
                              FileSystem& fileSystem = localFileSystem());

/// The contents window's title: "内容一覧 - <pack>", marked when the list is partial.
std::u16string contentsTitle(std::u16string_view packPath, bool partial);

/// Every format text the rows show, each once: what the format column must fit.
std::vector<std::u16string> distinctFormatTexts(const std::vector<ContentsRow>& rows);

/// The columns the rows can be sorted by.
enum class ContentsColumn { Index, Name, Size, Format, Duration };

/// Sorts `rows` by `column`, rows that tie keeping their order.
void sortContents(std::vector<ContentsRow>& rows, ContentsColumn column, bool ascending);

/// Seconds as minutes, seconds and a tenth: "0:00.5", "1:05.3", "61:40.0"; below 0.05 s, in
/// hundredths or, below 0.005 s, thousandths ("0:00.02", "0:00.003").
std::u16string durationText(double seconds);

} // namespace echorift
