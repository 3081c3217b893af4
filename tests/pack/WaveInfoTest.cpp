/*
 * Checks inspectWave, which reads a RIFF/WAVE entry out of a pack file and reports its format
 * fields, sound length and a bit set of problems. It also checks formatDescription, problemTexts
 * and formatName, which turn that result into text. Small builders assemble chunks byte by byte,
 * riff wraps them into an entry, and inspect places the entry at offset 100 of an in-memory pack
 * behind filler bytes so that pack-relative offsets are exercised. A parameterised table drives
 * most header cases through one test body, each row giving the expected tag, channels, rate,
 * duration and exact problem bits. The standalone tests cover fields and texts the table does not
 * compare, how reads are batched, and an entry lying outside the pack.
 */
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

// The form type defaults to WAVE; passing another four-character code builds a RIFF entry that
// inspectWave is expected to flag as NotWave while still reading its chunks.
Bytes riff(const std::vector<WaveChunk>& chunks, const std::string& formType = "WAVE") {
    return test::riffOf(chunks, formType);
}

WaveChunk format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                 std::uint16_t bits) {
    return test::formatChunk(tag, channels, rate, bits);
}

// claimed is the size written in the chunk header and present is how many body bytes follow, so a
// claimed size above present yields a chunk that runs past the entry's end.
WaveChunk data(std::uint32_t claimed, std::size_t present) {
    return test::dataChunk(claimed, present);
}

// Appends the low bytes of value little-endian, as RIFF fields are stored; for example value 8000
// with 2 bytes appends 0x40 then 0x1F.
void put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// A 16-byte `fmt ` chunk with every field given, agreeing or not.
WaveChunk rawFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                    std::uint32_t byteRate, std::uint16_t blockAlign, std::uint16_t bits) {
    Bytes body;
    put(body, tag, 2);
    put(body, channels, 2);
    put(body, rate, 4);
    put(body, byteRate, 4);
    put(body, blockAlign, 2);
    put(body, bits, 2);
    // The header claims exactly the 16 body bytes, so the chunk has no extension size field after
    // the bits.
    return {"fmt ", 16, body};
}

/// `chunk` cut to its first `size` bytes, its header claiming only those.
WaveChunk cut(WaveChunk chunk, std::uint32_t size) {
    // Cutting a fmt chunk to 12 bytes drops both block align and bits, while 14 keeps block align
    // and drops only bits; the table uses this to tell FormatTooShort from NoBitsPerSample.
    chunk.body.resize(size);
    chunk.claimed = size;
    return chunk;
}

WaveChunk fact(std::uint32_t samples) {
    Bytes body;
    put(body, samples, 4);
    return {"fact", 4, body};
}

/// An extensible `fmt ` chunk of PCM whose 24-bit containers hold `validBits` bits.
WaveChunk extensibleWithValidBits(std::uint16_t validBits) {
    WaveChunk chunk = test::extensibleFormatChunk(WavePcm);
    // In the extensible layout bytes 16 and 17 hold the extension size and bytes 18 and 19 hold
    // the valid bits per sample, written here low byte first.
    chunk.body[18] = static_cast<unsigned char>(validBits);
    chunk.body[19] = static_cast<unsigned char>(validBits >> 8);
    return chunk;
}

/// Inspects `entry` laid at offset 100 of a pack whose bytes end with it.
WaveInfo inspect(const Bytes& entry) {
    // The 100 filler bytes of 0xEE come before the entry, so a reader that ignored record.offset
    // would see them instead of the RIFF header.
    Bytes pack(100 + entry.size(), 0xEE);
    std::copy(entry.begin(), entry.end(), pack.begin() + 100);
    test::MemoryInputFile file(pack);
    PackDirectoryEntry record;
    record.offset = 100;
    // size is a signed 32-bit field; the test entries are small enough for the cast to keep their
    // length.
    record.size = static_cast<std::int32_t>(entry.size());
    return inspectWave(file, record);
}

// One table row holds the entry's bytes and what inspectWave must report. An empty formatTag or
// seconds means the field must be absent, and problems is compared as a whole, so any extra flag
// fails the row.
struct HeaderCase {
    const char* name;
    Bytes entry;
    std::optional<std::uint16_t> formatTag;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::optional<double> seconds;
    unsigned problems;
};

// Lets gtest print a failing row by its name instead of dumping the entry's bytes.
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
    // Checking presence first, as a fatal assertion, keeps the dereference below from running on
    // an empty optional.
    ASSERT_EQ(info.durationSeconds().has_value(), c.seconds.has_value());
    if (c.seconds) {
        EXPECT_DOUBLE_EQ(*info.durationSeconds(), *c.seconds);
    }
    EXPECT_EQ(info.problems, c.problems);
}

// Short aliases keep the table rows compact.
constexpr unsigned PastEnd = WaveInfo::ChunkPastEnd;
constexpr std::uint16_t Extensible = WaveExtensible;

// PCM lengths are whole frames of present data bytes divided by the sample rate. ByteRateDisagrees
// gives 1600 / 2 / 8000 = 0.1 s, and PartFrame drops the odd byte of 1601. MsAdpcmByFactSamples
// prefers 2000 fact samples / 8000 = 0.25 s over the byte-rate figure. CompressedFormats gives
// 4000 bytes / 4000 byte rate = 1.0 s and flags no block-align mismatch despite 256-byte blocks.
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
        HeaderCase{"MsAdpcmByByteRate", riff({format(WaveMsAdpcm, 1, 8000, 4), data(2000, 2000)}),
                   WaveMsAdpcm, 1, 8000, 0.5, 0},
        HeaderCase{"MsAdpcmByFactSamples",
                   riff({format(WaveMsAdpcm, 1, 8000, 4), fact(2000), data(2000, 2000)}),
                   WaveMsAdpcm, 1, 8000, 0.25, 0},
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
        // 16-bit mono: 1601 bytes hold 800 whole frames.
        HeaderCase{"PartFrameIsNoSound", riff({format(WavePcm, 1, 8000, 16), data(1601, 1601)}),
                   WavePcm, 1, 8000, 0.1, 0},
        HeaderCase{"NoFormat", riff({data(800, 800)}), std::nullopt, 0, 0, std::nullopt,
                   WaveInfo::NoFormat},
        HeaderCase{"FormatTooShortForAFormat",
                   riff({cut(format(WavePcm, 1, 8000, 8), 12), data(800, 800)}), std::nullopt, 0, 0,
                   std::nullopt, WaveInfo::FormatTooShort},
        HeaderCase{"FormatEndsBeforeItsBits",
                   riff({cut(format(WavePcm, 1, 8000, 8), 14), data(800, 800)}), WavePcm, 1, 8000,
                   0.1, WaveInfo::NoBitsPerSample},
        HeaderCase{"NoData", riff({format(WavePcm, 1, 8000, 8)}), WavePcm, 1, 8000, std::nullopt,
                   WaveInfo::NoData},
        HeaderCase{"TwoFormatsThatDisagreeTheFirstCounts",
                   riff({format(WavePcm, 1, 8000, 8), data(800, 800),
                         format(WavePcm, 2, 8000, 16)}),
                   WavePcm, 1, 8000, 0.1, WaveInfo::FormatsDisagree},
        HeaderCase{"TwoFormatsThatAgree",
                   riff({format(WavePcm, 1, 8000, 8), data(800, 800), format(WavePcm, 1, 8000, 8)}),
                   WavePcm, 1, 8000, 0.1, 0},
        HeaderCase{"TwoDataChunksTheFirstCounts",
                   riff({format(WavePcm, 1, 8000, 8), data(800, 800), data(4000, 4000)}), WavePcm,
                   1, 8000, 0.1, WaveInfo::SecondData},
        HeaderCase{"ExtensibleWithoutExtension",
                   riff({format(WaveExtensible, 2, 48000, 24), data(288000, 288000)}), Extensible,
                   2, 48000, 1.0, WaveInfo::NoSubFormat},
        HeaderCase{"ExtensibleCutShort",
                   riff({cut(test::extensibleFormatChunk(WavePcm), 30), data(288000, 288000)}),
                   Extensible, 2, 48000, 1.0, WaveInfo::NoSubFormat},
        HeaderCase{"ExtensibleFormatPastTheEntry",
                   [] {
                       // Dropping the last 4 bytes leaves the extensible fmt chunk's header
                       // claiming more than the entry holds, giving PastEnd. NoSubFormat follows
                       // because the removed bytes are part of the sub-format, and NoData because
                       // no data chunk follows.
                       Bytes entry = riff({test::extensibleFormatChunk(WavePcm)});
                       entry.resize(entry.size() - 4);
                       return entry;
                   }(),
                   Extensible, 2, 48000, std::nullopt,
                   PastEnd | WaveInfo::NoSubFormat | WaveInfo::NoData},
        HeaderCase{"MoreValidBitsThanTheContainer",
                   riff({extensibleWithValidBits(32), data(6, 6)}), WavePcm, 2, 48000, 1.0 / 48000,
                   WaveInfo::ValidBitsAboveBits},
        HeaderCase{"ZeroRateAndChannels", riff({format(WavePcm, 0, 0, 8), data(10, 10)}), WavePcm,
                   0, 0, std::nullopt,
                   WaveInfo::ZeroChannels | WaveInfo::ZeroSampleRate | WaveInfo::ZeroByteRate |
                       WaveInfo::ZeroBlockAlign},
        HeaderCase{"ZeroSampleRateAlone",
                   riff({rawFormat(WavePcm, 1, 0, 8000, 1, 8), data(10, 10)}), WavePcm, 1, 0,
                   std::nullopt, WaveInfo::ZeroSampleRate},
        HeaderCase{"ZeroByteRateAloneLeavesTheLength",
                   riff({rawFormat(WavePcm, 1, 8000, 0, 1, 8), data(800, 800)}), WavePcm, 1, 8000,
                   0.1, WaveInfo::ZeroByteRate},
        HeaderCase{"ZeroBlockAlign", riff({rawFormat(WavePcm, 1, 8000, 8000, 0, 8), data(8, 8)}),
                   WavePcm, 1, 8000, std::nullopt, WaveInfo::ZeroBlockAlign},
        HeaderCase{"ZeroBitsOfFloat",
                   riff({rawFormat(WaveIeeeFloat, 1, 8000, 32000, 4, 0), data(3200, 3200)}),
                   WaveIeeeFloat, 1, 8000, 0.1, WaveInfo::ZeroBitsPerSample},
        // Two 16-bit channels take 4 bytes a frame; the length goes by the block align given.
        HeaderCase{"BlockAlignDisagreesWithChannelsAndBits",
                   riff({rawFormat(WavePcm, 2, 8000, 24000, 3, 16), data(2400, 2400)}), WavePcm,
                   2, 8000, 0.1, WaveInfo::BlockAlignMismatch},
        HeaderCase{"ByteRateDisagreesAndLeavesTheLength",
                   riff({rawFormat(WavePcm, 1, 8000, 1000, 2, 16), data(1600, 1600)}), WavePcm, 1,
                   8000, 0.1, WaveInfo::ByteRateMismatch},
        HeaderCase{"CompressedFormatsKeepTheirOwnBlocks",
                   riff({rawFormat(WaveMsAdpcm, 1, 8000, 4000, 256, 4), data(4000, 4000)}),
                   WaveMsAdpcm, 1, 8000, 1.0, 0},
        HeaderCase{"FormatPastEnd",
                   [] {
                       // Cutting 10 bytes leaves 6 of the 16 body bytes, fewer than the 12-byte
                       // cut that already loses the format, so this row expects no format
                       // alongside PastEnd and NoData.
                       Bytes entry = riff({format(WavePcm, 1, 8000, 8)});
                       entry.resize(entry.size() - 10);
                       return entry;
                   }(),
                   std::nullopt, 0, 0, std::nullopt,
                   PastEnd | WaveInfo::FormatTooShort | WaveInfo::NoData},
        HeaderCase{"HugeChunkSizeEndsTheWalk",
                   riff({{"junk", 0xFFFFFFFF, {}}, format(WavePcm, 1, 8000, 8)}), std::nullopt, 0,
                   0, std::nullopt, PastEnd | WaveInfo::NoFormat | WaveInfo::NoData},
        HeaderCase{"NotWaveForm", riff({format(WavePcm, 1, 8000, 8), data(8, 8)}, "AVI "), WavePcm,
                   1, 8000, 0.001, WaveInfo::NotWave},
        HeaderCase{"PrefixOnly", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt, 0, 0,
                   std::nullopt, WaveInfo::NotWave | WaveInfo::NoFormat | WaveInfo::NoData}),
    [](const auto& info) { return std::string(info.param.name); });

// The container size comes from the fmt chunk's bits field and the valid bits from the extension.
// The reported tag is the sub-format's PCM, and "(extensible)" in the description shows where it
// came from.
TEST(WaveInfo, BitsAreTheContainersAndValidBitsAreTold) {
    const WaveInfo info = inspect(riff({extensibleWithValidBits(20), data(6, 6)}));
    EXPECT_EQ(info.bitsPerSample, 24);
    EXPECT_EQ(info.validBitsPerSample, 20);
    EXPECT_EQ(info.blockAlign, 6);
    EXPECT_EQ(info.problems, 0u);
    EXPECT_EQ(formatDescription(info), "PCM (extensible) 48000Hz 24bit (20 valid) 2ch");
}

TEST(WaveInfo, AFormatWithoutBitsInventsNone) {
    // With the bits field cut off, bitsPerSample stays absent and the description leaves out the
    // bit term instead of deriving one from block align and channels.
    const WaveInfo info = inspect(riff({cut(format(WavePcm, 2, 8000, 16), 14), data(8, 8)}));
    EXPECT_EQ(info.bitsPerSample, std::nullopt);
    EXPECT_EQ(formatDescription(info), "PCM 8000Hz 2ch");
    EXPECT_EQ(problemTexts(info),
              std::vector<std::string>{"a fmt chunk that ends before its bits per sample"});
}

TEST(WaveInfo, AnExtensibleFormatWithoutSubFormatIsShownAsSuch) {
    // formatTag stays the extensible tag, so the description names it and says the sub-format is
    // missing; there is no validBitsPerSample without the extension.
    const WaveInfo info = inspect(riff({format(WaveExtensible, 2, 48000, 24), data(6, 6)}));
    EXPECT_TRUE(info.extensible);
    EXPECT_EQ(info.validBitsPerSample, std::nullopt);
    EXPECT_EQ(formatDescription(info), "extensible (no sub-format) 48000Hz 24bit 2ch");
    EXPECT_EQ(problemTexts(info),
              std::vector<std::string>{"an extensible format without its sub-format"});
}

TEST(WaveInfo, ProblemsOfDisagreeingFieldsGiveTheirNumbers) {
    // Each mismatch text carries the value given and the value expected. The expected byte rate
    // 8000 × 3 = 24000 uses the block align as given, not the 4 worked out from channels and bits.
    WaveInfo info = inspect(riff({rawFormat(WavePcm, 2, 8000, 1000, 3, 16), data(6, 6)}));
    EXPECT_EQ(problemTexts(info),
              (std::vector<std::string>{
                  "a block align of 3, not 4 (2 channels of 2 bytes)",
                  "a byte rate of 1000, not 24000 (sample rate times block align)"}));
}

TEST(WaveInfo, TellsWhereTheSoundStartsInThePack) {
    // The LIST chunk's 3-byte body is padded to 4 because RIFF bodies are word-aligned, and
    // dataStart counts from the pack's start, not the entry's.
    const WaveInfo info = inspect(riff({test::paddedChunk("LIST", 3), data(8, 8)}));
    // 100 bytes before the entry, 12 of RIFF header, 8 + 4 of LIST, 8 of data header.
    EXPECT_EQ(info.dataStart, 132);
    EXPECT_EQ(info.dataBytes, 8);
}

TEST(WaveInfo, ThousandsOfChunksBeforeTheFormatAreReadToTheEndInBlocks) {
    // Each empty junk chunk is just its 8-byte header, so 5000 of them put the fmt chunk 40,000
    // bytes into the entry.
    std::vector<WaveChunk> chunks(5000, WaveChunk{"junk", 0, {}});
    chunks.push_back(format(WavePcm, 1, 8000, 8));
    chunks.push_back(data(800, 800));
    const Bytes entry = riff(chunks);
    test::MemoryInputFile memory(entry);
    // CountingFile wraps the memory file and counts read calls, so the bound below fails if chunk
    // headers are fetched one at a time.
    test::CountingFile file(memory);
    PackDirectoryEntry record;
    record.size = static_cast<std::int32_t>(entry.size());
    const WaveInfo info = inspectWave(file, record);
    EXPECT_EQ(info.problems, 0u);
    // The optional is compared with plain equality here, so it must be present and exactly 0.1
    // (800 bytes / 1 / 8000).
    EXPECT_EQ(info.durationSeconds(), 0.1);
    // 40,000 bytes of chunk headers come in blocks of a few kilobytes.
    EXPECT_LE(file.reads, 12);
}

TEST(WaveInfo, AnEntryOutsideThePackIsUnreadable) {
    // The entry would span bytes 30 to 130 of a 40-byte pack, so Unreadable is the only problem
    // reported and no header problems are added.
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
    EXPECT_EQ(formatName(WaveExtensible), "extensible");
    // A tag without a name is shown as 0x followed by four hex digits.
    EXPECT_EQ(formatName(0x0161), "0x0161");
}

} // namespace
} // namespace echorift
