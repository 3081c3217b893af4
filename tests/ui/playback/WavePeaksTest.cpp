/*
 * Tests WavePeakReader, which reads an entry's sound in steps and splits its frames into columns.
 * For each column and channel it keeps the least and greatest sample, scaled to full scale. Also
 * tests waveformNote, which says why a row has no waveform. The parameter cases build
 * little-endian data of each sample kind, place it 7 bytes into a file as in a pack, and compare
 * every column's peaks. A long stereo sound checks that many small reads match frames counted by
 * hand. A missing file checks the error path.
 */
#include "ui/playback/WavePeaks.h"
#include "pack/WaveInfo.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/contents/PackContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {
namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low `bytes` bytes of value, lowest first.
Bytes little(std::uint32_t value, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

// Writes each value as a 16-bit little-endian sample. The unsigned cast turns a negative into its
// two's-complement bytes.
Bytes samples16(std::initializer_list<int> values) {
    Bytes out;
    for (const int value : values)
        for (const unsigned char byte : little(static_cast<std::uint32_t>(value), 2))
            out.push_back(byte);
    return out;
}

// Copies each float's bits into an integer so they can be written little-endian.
Bytes floats(std::initializer_list<float> values) {
    Bytes out;
    for (const float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (const unsigned char byte : little(bits, 4))
            out.push_back(byte);
    }
    return out;
}

struct PeakCase {
    const char* name;
    bool floatingPoint;
    std::uint16_t bits;
    std::uint16_t channels;
    Bytes data;
    int columns;
    std::vector<std::vector<SamplePeak>> expected; ///< Column by column, each channel's peak.
    std::int64_t claimedBytes = -1;                ///< The data chunk's size, where not `data`'s.
};

void PrintTo(const PeakCase& value, std::ostream* out) {
    *out << value.name;
}

class WavePeakCase : public ::testing::TestWithParam<PeakCase> {};

// 16-bit samples scale by 32,768, so 16,384 gives 0.5, 32,767 gives 32,767/32,768 and −32,768
// gives −1. With four frames over two columns, each column takes two frames.
TEST_P(WavePeakCase, GivesEachColumnsLeastAndGreatestSample) {
    const PeakCase& c = GetParam();
    test::TempDir dir;
    // The data chunk sits after a few bytes of something else, as in a pack.
    Bytes file(7 + c.data.size(), 0xEE);
    std::copy(c.data.begin(), c.data.end(), file.begin() + 7);
    test::writeBytes(dir / "pack.fpk", file);
    const EntrySound sound{(dir / "pack.fpk").u16string(),
                           7,
                           c.claimedBytes >= 0 ? c.claimedBytes
                                               : static_cast<std::int64_t>(c.data.size()),
                           c.floatingPoint,
                           c.channels,
                           8000,
                           c.bits};

    WavePeakReader reader(sound, c.columns);
    // Reads in the smallest steps until readSome returns false.
    while (reader.readSome(1)) {
    }
    EXPECT_TRUE(reader.done());
    EXPECT_FALSE(reader.error());
    EXPECT_EQ(reader.columnsRead(), c.columns);
    ASSERT_EQ(reader.channels(), c.channels);
    for (int column = 0; column < c.columns; ++column)
        for (int channel = 0; channel < c.channels; ++channel) {
            const SamplePeak& want = c.expected[column][channel];
            EXPECT_FLOAT_EQ(reader.peak(column, channel).least, want.least)
                << "column " << column << ", channel " << channel;
            EXPECT_FLOAT_EQ(reader.peak(column, channel).greatest, want.greatest)
                << "column " << column << ", channel " << channel;
        }
}

// The float case includes one NaN. With 0.25 in the same column, the column must give least 0 and
// greatest 0.25, not NaN.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// 8-bit data is unsigned around 128: 0 gives −1, 192 gives 0.5 and 255 gives 127/128. In 24-bit
// data the bytes 00 00 C0 are −4,194,304, half of 8,388,608. In 32-bit data 0x80000000 gives −1
// and 0x40000000 gives 0.5. Floats beyond ±1 clip to ±1. In the last case the chunk claims 8
// bytes, or four mono frames for four columns, but the file holds only two frames, so columns 2
// and 3 stay at 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavePeakCase,
    ::testing::Values(
        PeakCase{"Silence", false, 16, 1, samples16({0, 0, 0, 0}), 2, {{{0, 0}}, {{0, 0}}}},
        PeakCase{"FullScale16",
                 false,
                 16,
                 1,
                 samples16({32767, -32768, 0, 0}),
                 2,
                 {{{-1, 32767.0f / 32768}}, {{0, 0}}}},
        PeakCase{"DirectCurrent", false, 16, 1, samples16({16384, 16384}), 1, {{{0.5f, 0.5f}}}},
        PeakCase{"ChannelsApart",
                 false,
                 16,
                 2,
                 samples16({16384, -16384, -8192, 8192}),
                 1,
                 {{{-0.25f, 0.5f}, {-0.5f, 0.25f}}}},
        PeakCase{"Unsigned8",
                 false,
                 8,
                 1,
                 Bytes{0, 128, 255, 192},
                 2,
                 {{{-1, 0}}, {{0.5f, 127.0f / 128}}}},
        PeakCase{"Negative24",
                 false,
                 24,
                 1,
                 Bytes{0x00, 0x00, 0xC0, 0xFF, 0xFF, 0xFF},
                 1,
                 {{{-0.5f, -1.0f / 8388608}}}},
        PeakCase{"Signed32", false, 32, 1, Bytes{0, 0, 0, 0x80, 0, 0, 0, 0x40}, 1, {{{-1, 0.5f}}}},
        PeakCase{"FloatBeyondFullScaleIsClipped",
                 true,
                 32,
                 1,
                 floats({2.5f, -3.0f, 0.25f, Nan}),
                 2,
                 {{{-1, 1}}, {{0, 0.25f}}}},
        PeakCase{"AnOddLastFrameIsLeftOut",
                 false,
                 16,
                 2,
                 [] {
                     // Two 4-byte stereo frames and one stray byte. The stray byte makes no whole
                     // frame, so column 0 gets (100, 200) and column 1 gets (16,384, −16,384).
                     Bytes data = samples16({100, 200, 16384, -16384});
                     data.push_back(0x7F);
                     return data;
                 }(),
                 2,
                 {{{100.0f / 32768, 100.0f / 32768}, {200.0f / 32768, 200.0f / 32768}},
                  {{0.5f, 0.5f}, {-0.5f, -0.5f}}}},
        PeakCase{"DataCutShortByThePacksEndLeavesTheRestEmpty",
                 false,
                 16,
                 1,
                 samples16({16384, 16384}),
                 4,
                 {{{0.5f, 0.5f}}, {{0.5f, 0.5f}}, {{0, 0}}, {{0, 0}}},
                 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavePeakReader, ReadsALongEntryInBlocksAsInOneGo) {
    test::TempDir dir;
    // More than two blocks of a rising and falling 16-bit stereo sound, over columns that each
    // take frames of two blocks.
    constexpr std::int64_t Frames = 150'001;
    Bytes data;
    data.reserve(Frames * 4);
    for (std::int64_t frame = 0; frame < Frames; ++frame) {
        const auto left = static_cast<int>(std::lround(30000 * std::sin(frame / 997.0)));
        for (const unsigned char byte : samples16({left, -left / 2}))
            data.push_back(byte);
    }
    test::writeBytes(dir / "long.wav", data);
    // 150,001 frames of 4 bytes each, starting at byte 0 of the file.
    const EntrySound sound{(dir / "long.wav").u16string(), 0, Frames * 4, false, 2, 44100, 16};
    constexpr int Columns = 7;

    WavePeakReader reader(sound, Columns);
    int steps = 0;
    while (reader.readSome(1)) {
        ++steps;
        // While readSome still returns true the reader is unfinished, so its fraction stays below
        // 1.
        EXPECT_LT(reader.fraction(), 1.0);
    }
    EXPECT_GE(steps, 2);
    EXPECT_EQ(reader.fraction(), 1.0);

    for (int column = 0; column < Columns; ++column) {
        int least = 32767;
        int greatest = -32768;
        for (std::int64_t frame = 0; frame < Frames; ++frame) {
            // Frame f falls in column f × 7 / 150,001, rounded down. The expected peaks are worked
            // out the same way from the left channel alone.
            if (frame * Columns / Frames != column)
                continue;
            const int left =
                static_cast<std::int16_t>(data[frame * 4] | (data[frame * 4 + 1] << 8));
            least = std::min(least, left);
            greatest = std::max(greatest, left);
        }
        EXPECT_FLOAT_EQ(reader.peak(column, 0).least, least / 32768.0f) << "column " << column;
        EXPECT_FLOAT_EQ(reader.peak(column, 0).greatest, greatest / 32768.0f)
            << "column " << column;
    }
}

TEST(WavePeakReader, AMissingPackGivesTheSystemsReasonAndNoPeaks) {
    test::TempDir dir;
    const EntrySound sound{(dir / "gone.fpk").u16string(), 0, 400, false, 1, 8000, 16};
    WavePeakReader reader(sound, 10);
    // A missing file makes the first read fail at once, however large the step.
    EXPECT_FALSE(reader.readSome(1 << 20));
    EXPECT_TRUE(reader.error());
    // Peaks stay at 0 after a failed read.
    EXPECT_EQ(reader.peak(3, 0).greatest, 0);
}

TEST(WaveformNote, SaysWhyAnEntryHasNoWaveform) {
    // Every row is mono 8,000 Hz with 16 bytes of data. Only RIFF, the format tag, the bit depth
    // and formatText change.
    const auto row = [](bool riff, std::uint16_t tag, std::uint16_t bits, std::u16string text) {
        ContentsRow made;
        made.riff = riff;
        made.wave.formatTag = tag;
        made.wave.bitsPerSample = bits;
        made.wave.channels = 1;
        made.wave.sampleRate = 8000;
        made.wave.dataBytes = 16;
        made.formatText = std::move(text);
        return made;
    };
    // A 16-bit PCM row can be shown, so there is no note.
    EXPECT_EQ(waveformNote(row(true, WavePcm, 16, u"PCM 8000Hz 16bit 1ch")), u"");
    // For a format other than PCM, the note names the format alone, without its rate, bits or
    // channels.
    EXPECT_EQ(waveformNote(row(true, 0x0002, 4, u"MS ADPCM 8000Hz 4bit 1ch")),
              u"この形式は表示できません (" + std::u16string(u"MS ADPCM") + u")");
    // PCM of a bit depth that can't be shown puts the whole formatText in the note.
    EXPECT_EQ(waveformNote(row(true, WavePcm, 12, u"PCM 8000Hz 12bit 1ch")),
              u"この形式は表示できません (PCM 8000Hz 12bit 1ch)");
    // A row that isn't RIFF gets the note with nothing in parentheses.
    EXPECT_EQ(waveformNote(row(false, 0, 0, u"")), u"この形式は表示できません");
}

} // namespace
} // namespace echorift
