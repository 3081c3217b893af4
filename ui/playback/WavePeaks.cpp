/*
 * Builds a waveform's per-column peaks by reading an entry's sound from its pack block by block.
 * WavePeakReader spreads the sound's frames evenly over a fixed number of columns. Each readSome
 * call reads at least the bytes asked for and decodes every block with the sample type matching
 * the format. gather folds each column's run of frames into that column's least and greatest value
 * per channel, scaled to -1..1, merging with what the column already holds when it straddles
 * blocks. columnsRead and fraction report progress, and waveformNote gives the note shown where no
 * waveform is drawn.
 */
#include "ui/playback/WavePeaks.h"

#include "pack/WaveInfo.h"
#include "platform/Utf8Path.h"
#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace echorift {
namespace {

// Each sample kind keeps its own integer (or float) while a column's least and greatest are
// sought, and becomes -1..1 once a column's run of frames is done.
struct Unsigned8 {
    using Raw = int;
    static constexpr int Bytes = 1;
    static Raw read(const unsigned char* at) { return at[0]; }
    // Unsigned samples centre on 128, so 0 maps to -1 and 255 to just under 1.
    static float scale(Raw raw) { return static_cast<float>(raw - 128) / 128.0f; }
};

struct Signed16 {
    using Raw = int;
    static constexpr int Bytes = 2;
    static Raw read(const unsigned char* at) {
        std::uint16_t bits = 0;
        std::memcpy(&bits, at, sizeof bits);
        // WAV samples are little-endian; a big-endian host swaps the two bytes before the value is
        // taken as signed.
        if constexpr (std::endian::native == std::endian::big)
            bits = static_cast<std::uint16_t>((bits << 8) | (bits >> 8));
        return static_cast<std::int16_t>(bits);
    }
    static float scale(Raw raw) { return static_cast<float>(raw) / 32768.0f; }
};

struct Signed24 {
    using Raw = int;
    static constexpr int Bytes = 3;
    static Raw read(const unsigned char* at) {
        // Three little-endian bytes assembled into the low 24 bits.
        const auto bits = static_cast<std::uint32_t>(at[0] | (at[1] << 8) | (at[2] << 16));
        // The sign of the 24-bit value carried into the top byte.
        return static_cast<std::int32_t>(bits << 8) >> 8;
    }
    // 2 to the 23rd, so the most negative 24-bit sample maps to exactly -1.
    static float scale(Raw raw) { return static_cast<float>(raw) / 8388608.0f; }
};

struct Signed32 {
    using Raw = std::int32_t;
    static constexpr int Bytes = 4;
    static Raw read(const unsigned char* at) {
        // Assembled as unsigned so the shifts cannot overflow, then taken as signed.
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
            (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24));
    }
    static float scale(Raw raw) { return static_cast<float>(raw) / 2147483648.0f; }
};

struct Float32 {
    using Raw = float;
    static constexpr int Bytes = 4;
    static Raw read(const unsigned char* at) {
        // The same little-endian bytes as a 32-bit integer, with their bits reinterpreted as a
        // float.
        const std::uint32_t bits = Signed32::read(at);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // A sample that is no number draws as silence.
        return std::isnan(value) ? 0.0f : value;
    }
    // Sound beyond full scale is clipped by every output, and drawn so.
    static float scale(Raw raw) { return std::clamp(raw, -1.0f, 1.0f); }
};

/// The first frame of column `column` when `frames` frames spread over `columns` columns.
std::int64_t firstFrameOf(std::int64_t column, std::int64_t frames, std::int64_t columns) {
    // Rounded up: 10 frames over 4 columns start the columns at frames 0, 3, 5 and 8.
    return (column * frames + columns - 1) / columns;
}

/// Each channel's least and greatest raw sample over `frames` frames (at least one) at `data`.
/// `Channels` is the channel count where it is known here (1 or 2, the most common, which the
/// compiler can then unroll), or 0 to take `channels`.
template <typename Sample, std::size_t Channels>
void runPeaks(const unsigned char* data, std::int64_t frames, std::size_t channels,
              typename Sample::Raw* least, typename Sample::Raw* greatest) {
    // A nonzero Channels is a compile-time count, and the runtime one is then ignored.
    const std::size_t count = Channels != 0 ? Channels : channels;
    const std::size_t frameBytes = count * Sample::Bytes;
    // The first frame seeds both least and greatest, which is why at least one frame is required.
    for (std::size_t channel = 0; channel < count; ++channel)
        least[channel] = greatest[channel] = Sample::read(data + channel * Sample::Bytes);
    for (std::int64_t frame = 1; frame < frames; ++frame) {
        data += frameBytes;
        for (std::size_t channel = 0; channel < count; ++channel) {
            const typename Sample::Raw value = Sample::read(data + channel * Sample::Bytes);
            least[channel] = std::min(least[channel], value);
            greatest[channel] = std::max(greatest[channel], value);
        }
    }
}

} // namespace

// Frame size is at least 1 byte so divisions by it stay defined. m_end starts at the data start,
// so nothing is left to read until the pack's size is known. m_peaks holds one peak per channel
// per column, each column's channels side by side.
WavePeakReader::WavePeakReader(const EntrySound& sound, int columns, FileSystem& fileSystem)
    : m_sound(sound), m_columns(std::max(1, columns)),
      m_frameBytes(std::max<std::int64_t>(1, std::int64_t{sound.channels} *
                                                 ((sound.bitsPerSample + 7) / 8))),
      m_frames(sound.dataBytes / m_frameBytes), m_position(sound.dataStart), m_end(sound.dataStart),
      m_frameDone(0), m_peaks(static_cast<std::size_t>(m_columns) * sound.channels),
      m_touched(static_cast<std::size_t>(m_columns)) {
    Opened<InputFile> opened = fileSystem.openForReading(std::filesystem::path(sound.packPath));
    m_pack = std::move(opened.file);
    m_error = opened.error;
    if (!m_pack)
        return;
    // A data chunk that runs past the pack's end is drawn as far as the pack goes.
    const std::optional<std::int64_t> packSize = m_pack->size();
    if (!packSize) {
        m_error = m_pack->lastError();
        return;
    }
    const std::int64_t there =
        std::clamp<std::int64_t>(*packSize - sound.dataStart, 0, m_frames * m_frameBytes);
    m_end = sound.dataStart + there / m_frameBytes * m_frameBytes;
    // The block holds as many whole frames as fit in BlockBytes, and at least one.
    m_block.resize(static_cast<std::size_t>(
        std::max<std::int64_t>(1, std::int64_t{BlockBytes} / m_frameBytes) * m_frameBytes));
}

bool WavePeakReader::readSome(std::int64_t bytes) {
    // Loops until at least `bytes` have been read, so one call may read several blocks; the result
    // says whether anything is left.
    do {
        if (done())
            return false;
        // The last block may be short, cut to what remains.
        const std::int64_t size =
            std::min<std::int64_t>(static_cast<std::int64_t>(m_block.size()), m_end - m_position);
        if (!m_pack->seek(m_position) ||
            !m_pack->readExact(m_block.data(), static_cast<std::size_t>(size))) {
            // A failed seek or read keeps the file's reason and jumps to the end, so the waveform
            // stops where reading failed.
            m_error = m_pack->lastError();
            m_position = m_end;
            return false;
        }
        m_position += size;
        bytes -= size;
        const std::int64_t frames = size / m_frameBytes;
        // Floating point goes to case 0; any integer width other than 8, 16 or 24 is read as
        // 32-bit.
        switch (m_sound.floatingPoint ? 0 : m_sound.bitsPerSample) {
        case 0:
            gather<Float32>(m_block.data(), frames);
            break;
        case 8:
            gather<Unsigned8>(m_block.data(), frames);
            break;
        case 16:
            gather<Signed16>(m_block.data(), frames);
            break;
        case 24:
            gather<Signed24>(m_block.data(), frames);
            break;
        default:
            gather<Signed32>(m_block.data(), frames);
            break;
        }
    } while (bytes > 0);
    return !done();
}

template <typename Sample>
void WavePeakReader::gather(const unsigned char* data, std::int64_t frames) {
    const std::size_t channels = m_sound.channels;
    // Frames are counted across the whole sound, carrying on from earlier blocks, so a frame's
    // column does not depend on the block size.
    std::int64_t frame = m_frameDone;
    const std::int64_t last = m_frameDone + frames;
    std::vector<typename Sample::Raw> least(channels);
    std::vector<typename Sample::Raw> greatest(channels);
    while (frame < last) {
        // Held to the last column; frame 4 of 10 over 4 columns falls in column 1, matching
        // firstFrameOf's starts.
        const std::int64_t column =
            std::min<std::int64_t>(frame * m_columns / m_frames, m_columns - 1);
        // The run ends at the next column's first frame or at the block's end, whichever comes
        // first; a run cut by the block's end is finished by the next block.
        const std::int64_t runEnd = std::min(last, firstFrameOf(column + 1, m_frames, m_columns));
        // Mono and stereo take versions with a fixed count; other counts take the runtime loop.
        switch (channels) {
        case 1:
            runPeaks<Sample, 1>(data, runEnd - frame, 1, least.data(), greatest.data());
            break;
        case 2:
            runPeaks<Sample, 2>(data, runEnd - frame, 2, least.data(), greatest.data());
            break;
        default:
            runPeaks<Sample, 0>(data, runEnd - frame, channels, least.data(), greatest.data());
            break;
        }
        data += (runEnd - frame) * m_frameBytes;
        frame = runEnd;
        const auto at = static_cast<std::size_t>(column);
        SamplePeak* peaks = &m_peaks[at * channels];
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const SamplePeak run{Sample::scale(least[channel]), Sample::scale(greatest[channel])};
            SamplePeak& peak = peaks[channel];
            // A column already touched by an earlier run merges with its stored peak; a fresh one
            // takes the run's as it is.
            peak = m_touched[at] ? SamplePeak{std::min(peak.least, run.least),
                                              std::max(peak.greatest, run.greatest)}
                                 : run;
        }
        m_touched[at] = true;
    }
    m_frameDone = last;
}

int WavePeakReader::columnsRead() const {
    // An empty sound, or one read to its end, counts as all columns read.
    if (done() || m_frames == 0)
        return m_columns;
    // Columns whose frames are all read: 5 of 10 frames over 4 columns gives 2.
    return static_cast<int>(m_frameDone * m_columns / m_frames);
}

double WavePeakReader::fraction() const {
    const std::int64_t total = m_end - m_sound.dataStart;
    // The share of the readable bytes read so far; a sound with nothing readable counts as done.
    if (total <= 0 || done())
        return 1.0;
    return static_cast<double>(m_position - m_sound.dataStart) / static_cast<double>(total);
}

std::u16string waveformNote(const ContentsRow& row) {
    // Only the row's format decides this; the path passed is copied but never checked.
    if (playableSound(u"", row))
        return {};
    // A format tag counts only for a RIFF row.
    const std::optional<std::uint16_t> tag = row.riff ? row.wave.formatTag : std::nullopt;
    // Where the format itself is not drawn, its name says why; otherwise its bits or channels do.
    const bool drawnKind = tag && (*tag == WavePcm || *tag == WaveIeeeFloat);
    const std::u16string why = tag && !drawnKind ? fromUtf8(formatName(*tag)) : row.formatText;
    std::u16string note(texts::NoWaveformNote);
    if (!why.empty())
        note.append(u" (").append(why).append(u")");
    return note;
}

} // namespace echorift
