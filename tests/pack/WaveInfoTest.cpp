#include "pack/WaveInfo.h"
#include "support/MemoryInputFile.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace echorift {
namespace {

using Bytes = std::vector<unsigned char>;

using test::WaveChunk;

Bytes riff(const std::vector<WaveChunk>& chunks, const std::string& formType = "WAVE") {
    return test::riffOf(chunks, formType);
}

WaveChunk format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                 std::uint16_t bits) {
    return test::formatChunk(tag, channels, rate, bits);
}

WaveChunk data(std::uint32_t claimed, std::size_t present) {
    return test::dataChunk(claimed, present);
}

/// Inspects `entry` laid at offset 100 of a pack whose bytes end with it.
WaveInfo inspect(const Bytes& entry) {
    Bytes pack(100 + entry.size(), 0xEE);
    std::copy(entry.begin(), entry.end(), pack.begin() + 100);
    test::MemoryInputFile file(pack);
    PackDirectoryEntry record;
    record.offset = 100;
    record.size = static_cast<std::int32_t>(entry.size());
    return inspectWave(file, record);
}

struct HeaderCase {
    const char* name;
    Bytes entry;
    std::optional<std::uint16_t> formatTag;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::optional<double> seconds;
    unsigned problems;
};

void PrintTo(const HeaderCase& value, std::ostream* out) {
    *out << value.name;
}

class InspectsHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(InspectsHeaders, ReportsFormatDurationAndProblems) {
    const HeaderCase& c = GetParam();
    const WaveInfo info = inspect(c.entry);
    EXPECT_EQ(info.formatTag, c.formatTag);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.sampleRate, c.sampleRate);
    ASSERT_EQ(info.durationSeconds().has_value(), c.seconds.has_value());
    if (c.seconds) {
        EXPECT_DOUBLE_EQ(*info.durationSeconds(), *c.seconds);
    }
    EXPECT_EQ(info.problems, c.problems);
}

constexpr unsigned PastEnd = WaveInfo::ChunkPastEnd;

INSTANTIATE_TEST_SUITE_P(
    WaveInfo, InspectsHeaders,
    ::testing::Values(
        // One second of 8 kHz mono 8-bit sound is 8000 bytes.
        HeaderCase{"Pcm", riff({format(WavePcm, 1, 8000, 8), data(4000, 4000)}), WavePcm, 1, 8000,
                   0.5, 0},
        HeaderCase{"IeeeFloat", riff({format(WaveIeeeFloat, 2, 1000, 32), data(8000, 8000)}),
                   WaveIeeeFloat, 2, 1000, 1.0, 0},
        HeaderCase{"ExtensiblePcm",
                   riff({test::extensibleFormatChunk(WavePcm), data(288000, 288000)}), WavePcm, 2,
                   48000, 1.0, 0},
        HeaderCase{"MsAdpcm", riff({format(WaveMsAdpcm, 1, 8000, 4), data(2000, 2000)}),
                   WaveMsAdpcm, 1, 8000, 0.5, 0},
        HeaderCase{"ImaAdpcm", riff({format(WaveImaAdpcm, 1, 8000, 4), data(0, 0)}), WaveImaAdpcm,
                   1, 8000, 0.0, 0},
        HeaderCase{"MpegLayer3", riff({format(WaveMpegLayer3, 2, 8000, 8), data(16000, 16000)}),
                   WaveMpegLayer3, 2, 8000, 1.0, 0},
        HeaderCase{
            "ListBeforeFormatWithOddSizeAndPad",
            riff({test::paddedChunk("LIST", 5), format(WavePcm, 1, 8000, 8), data(800, 800)}),
            WavePcm, 1, 8000, 0.1, 0},
        HeaderCase{"DataBeforeFormat", riff({data(800, 800), format(WavePcm, 1, 8000, 8)}), WavePcm,
                   1, 8000, 0.1, 0},
        HeaderCase{"TruncatedDataCountsWhatIsThere",
                   riff({format(WavePcm, 1, 8000, 8), data(8000, 2000)}), WavePcm, 1, 8000, 0.25,
                   PastEnd},
        HeaderCase{"NoFormat", riff({data(800, 800)}), std::nullopt, 0, 0, std::nullopt,
                   WaveInfo::NoFormat},
        HeaderCase{"NoData", riff({format(WavePcm, 1, 8000, 8)}), WavePcm, 1, 8000, std::nullopt,
                   WaveInfo::NoData},
        HeaderCase{"ZeroRateAndChannels", riff({format(WavePcm, 0, 0, 8), data(10, 10)}), WavePcm,
                   0, 0, std::nullopt, WaveInfo::ZeroRate | WaveInfo::ZeroChannels},
        HeaderCase{"FormatPastEnd",
                   [] {
                       Bytes entry = riff({format(WavePcm, 1, 8000, 8)});
                       entry.resize(entry.size() - 10);
                       return entry;
                   }(),
                   std::nullopt, 0, 0, std::nullopt,
                   PastEnd | WaveInfo::NoFormat | WaveInfo::NoData},
        HeaderCase{"HugeChunkSizeEndsTheWalk",
                   riff({{"junk", 0xFFFFFFFF, {}}, format(WavePcm, 1, 8000, 8)}), std::nullopt, 0,
                   0, std::nullopt, PastEnd | WaveInfo::NoFormat | WaveInfo::NoData},
        HeaderCase{"NotWaveForm", riff({format(WavePcm, 1, 8000, 8), data(8, 8)}, "AVI "), WavePcm,
                   1, 8000, 0.001, WaveInfo::NotWave},
        HeaderCase{"PrefixOnly", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt, 0, 0,
                   std::nullopt, WaveInfo::NotWave | WaveInfo::NoFormat | WaveInfo::NoData}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveInfo, TellsWhereTheSoundStartsInThePack) {
    const WaveInfo info = inspect(riff({test::paddedChunk("LIST", 3), data(8, 8)}));
    // 100 bytes before the entry, 12 of RIFF header, 8 + 4 of LIST, 8 of data header.
    EXPECT_EQ(info.dataStart, 132);
    EXPECT_EQ(info.dataBytes, 8);
}

TEST(WaveInfo, ManyEmptyChunksEndTheWalkInsteadOfReadingOn) {
    std::vector<WaveChunk> chunks(300, WaveChunk{"junk", 0, {}});
    chunks.push_back(format(WavePcm, 1, 8000, 8));
    const WaveInfo info = inspect(riff(chunks));
    EXPECT_EQ(info.problems, WaveInfo::TooManyChunks | WaveInfo::NoFormat | WaveInfo::NoData);
}

TEST(WaveInfo, AnEntryOutsideThePackIsUnreadable) {
    Bytes pack(40, 0);
    test::MemoryInputFile file(pack);
    PackDirectoryEntry record;
    record.offset = 30;
    record.size = 100;
    EXPECT_EQ(inspectWave(file, record).problems, WaveInfo::Unreadable);
}

TEST(WaveInfo, FormatNames) {
    EXPECT_EQ(formatName(WavePcm), "PCM");
    EXPECT_EQ(formatName(WaveIeeeFloat), "IEEE float");
    EXPECT_EQ(formatName(WaveMsAdpcm), "MS ADPCM");
    EXPECT_EQ(formatName(WaveImaAdpcm), "IMA ADPCM");
    EXPECT_EQ(formatName(WaveMpegLayer3), "MPEG Layer 3");
    EXPECT_EQ(formatName(0x0161), "0x0161");
}

} // namespace
} // namespace echorift
