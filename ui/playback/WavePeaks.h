#pragma once

#include "platform/FileSystem.h"
#include "ui/playback/EntrySound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {

/// The least and the greatest sample of one channel over one pixel column, from -1 to 1.
struct SamplePeak {
    float least = 0;
    float greatest = 0;
};

/// Gathers an entry's waveform from its pack, block by block, in the same memory whatever the
/// entry's length: for every pixel column, each channel's least and greatest sample. A window
/// calls `readSome` between its events, so that a long entry never holds it up.
class WavePeakReader {
public:
    /// The bytes one block reads; all the sound the reader ever holds.
    static constexpr std::size_t BlockBytes = 256 * 1024;

    /// `sound` drawn over `columns` pixel columns (at least one).
    WavePeakReader(const EntrySound& sound, int columns,
                   FileSystem& fileSystem = localFileSystem());

    /// Reads up to `bytes` more of the sound (whole blocks, at least one); false once all of it
    /// is read, or the pack could not be read.
    bool readSome(std::int64_t bytes);
    bool done() const { return m_position >= m_end; }

    int columns() const { return m_columns; }
    std::uint16_t channels() const { return m_sound.channels; }
    /// The columns whose every frame is read; the others are still empty.
    int columnsRead() const;
    /// Channel `channel`'s peak at `column`; zero where no frame was read.
    SamplePeak peak(int column, int channel) const {
        return m_peaks[static_cast<std::size_t>(column) * m_sound.channels +
                       static_cast<std::size_t>(channel)];
    }
    /// How much of the sound was read, from 0 to 1.
    double fraction() const;
    /// The system's reason when the pack could not be opened or read; empty otherwise. A pack cut
    /// short is no failure: the waveform ends where the pack does.
    const std::error_code& error() const { return m_error; }

private:
    template <typename Sample> void gather(const unsigned char* data, std::int64_t frames);

    EntrySound m_sound;
    int m_columns;
    std::unique_ptr<InputFile> m_pack;
    std::error_code m_error;
    std::int64_t m_frameBytes;
    std::int64_t m_frames;    ///< Whole frames in the data chunk as its header gives it.
    std::int64_t m_position;  ///< In the pack.
    std::int64_t m_end;       ///< In the pack: the end of the last whole frame there.
    std::int64_t m_frameDone; ///< Frames gathered so far.
    std::vector<unsigned char> m_block;
    std::vector<SamplePeak> m_peaks; ///< Column by column, each channel's in turn.
    std::vector<bool> m_touched;     ///< Columns holding at least one frame.
};

/// Why an entry has no waveform, as the pane says it: 「この形式は表示できません (ADPCM)」; empty
/// when it has one.
std::u16string waveformNote(const ContentsRow& row);

} // namespace echorift
