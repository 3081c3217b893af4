/*
 * Exercises readPackContents, which opens a pack, walks its directory records and makes a
 * ContentsRow for each entry: a 1-based index, name, size, and format and duration texts. It also
 * reports a failure text and a partial flag when reading stops early. The fixture writes each
 * PackBuilder to one temporary file and reads it back. Later tests pass those rows on to
 * sortContents, durationText, playableSound and EntrySoundReader, tracing the path from listing an
 * entry to playing its sound.
 */
#include "ui/contents/PackContents.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/playback/EntrySound.h"
#include "ui/playback/EntrySoundReader.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

using test::PackBuilder;

class PackContentsTest : public ::testing::Test {
protected:
    // Writes to the fixture's single pack path before reading, so each call replaces whatever an
    // earlier call in the same test wrote.
    PackContents read(const PackBuilder& pack) {
        pack.writeTo(m_pack);
        return readPackContents(m_pack.u16string());
    }

    // Reduces rows to their indexes so that order checks compare plain numbers.
    std::vector<std::int32_t> indexes(const std::vector<ContentsRow>& rows) {
        std::vector<std::int32_t> out;
        for (const ContentsRow& row : rows)
            out.push_back(row.index);
        return out;
    }

    test::TempDir m_dir;
    std::filesystem::path m_pack = m_dir / "sounds.fpk";
};

TEST_F(PackContentsTest, ListsEveryEntryWithItsFormatAndDuration) {
    PackBuilder pack;
    pack.add("\x83\x68.wav", test::riffOf({test::formatChunk(WavePcm, 2, 8000, 16),
                                           test::dataChunk(48000, 48000)}));
    pack.add("notes.txt", test::taggedData("TEXT", 30));
    pack.add("raw.wav", test::riffData(40));
    pack.add("mp3.wav", test::riffOf({test::formatChunk(WaveMpegLayer3, 1, 8000, 8),
                                      test::dataChunk(800, 800)}));
    pack.add("wide.wav",
             test::riffOf({test::extensibleFormatChunk(WavePcm), test::dataChunk(288, 288)}));
    // Every record after this size-0 record, never.wav here, is left out of the listing.
    pack.addRecord("end", 0, 0);
    pack.add("never.wav", test::riffData(40));

    const PackContents contents = read(pack);

    EXPECT_EQ(contents.failure, u"");
    ASSERT_EQ(contents.rows.size(), 5u) << "the directory ends at the record of size 0";
    const ContentsRow& drum = contents.rows[0];
    // Indexes count from 1, in directory order.
    EXPECT_EQ(drum.index, 1);
    EXPECT_EQ(drum.name, u"ド.wav");
    EXPECT_TRUE(drum.riff);
    EXPECT_EQ(drum.formatText, u"PCM 8000Hz 16bit 2ch");
    // Stereo 16-bit PCM at 8000 Hz takes 2 × 2 × 8000 = 32000 bytes a second, so 48000 data bytes
    // last 1.5 seconds, shown as 0:01.5.
    EXPECT_EQ(drum.durationText, u"0:01.5");
    // Data that is not RIFF gets a format text saying so and no duration.
    EXPECT_EQ(contents.rows[1].formatText, u"WAVではありません");
    EXPECT_EQ(contents.rows[1].durationText, u"");
    EXPECT_EQ(contents.rows[2].formatText, u"ヘッダーが読めません");
    EXPECT_EQ(contents.rows[3].formatText, u"MPEG Layer 3 8000Hz 8bit 1ch");
    // The size is the whole entry as stored, RIFF header and every chunk included, not just the
    // sound data.
    EXPECT_EQ(contents.rows[3].size,
              static_cast<std::int32_t>(test::riffOf({test::formatChunk(WaveMpegLayer3, 1, 8000, 8),
                                                      test::dataChunk(800, 800)})
                                            .size()));
    EXPECT_EQ(contents.rows[4].formatText, u"PCM (extensible) 48000Hz 24bit 2ch");
}

// The third read throws bad_alloc; instead of keeping the rows read so far, the listing is emptied
// and the failure names the pack.
TEST_F(PackContentsTest, RowsThatMemoryCannotHoldAreDroppedWithTheReason) {
    PackBuilder pack;
    pack.add("a.wav", test::riffData(40));
    pack.add("b.wav", test::riffData(40));
    pack.writeTo(m_pack);
    test::FaultyFileSystem files;
    int reads = 0;
    // Counts every read made through the faulty file system, so the fault can strike at one chosen
    // read.
    files.onRead = [&reads](std::size_t) {
        if (++reads == 3)
            throw std::bad_alloc();
    };

    const PackContents contents = readPackContents(m_pack.u16string(), files);

    EXPECT_EQ(contents.failure, u"メモリが不足しています。\n" + m_pack.u16string());
    EXPECT_TRUE(contents.rows.empty());
}

TEST_F(PackContentsTest, PacksThatCannotBeReadSayWhyNameThePackAndKeepWhatWasRead) {
    const std::u16string none = (m_dir / "none.fpk").u16string();
    const PackContents unopened = readPackContents(none);
#ifdef _WIN32
    // The expected reason is built from the same error code the system reports for a missing file,
    // so its text matches on either platform.
    const std::error_code missing(2 /* ERROR_FILE_NOT_FOUND */, std::system_category());
#else
    const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
#endif
    // The failure is a message line, the pack's path, then the system's reason in parentheses; a
    // pack that never opened is not marked partial.
    EXPECT_EQ(unopened.failure, u"ファイルがオープンできません。\n" + none + u"\n(" +
                                    pathFromUtf8(reasonText(missing)).u16string() + u")");
    EXPECT_FALSE(unopened.partial);

    // The second record would lie past the end of the pack.
    PackBuilder pack;
    pack.add("a.wav", test::riffData(8));
    // Declares five records while only one is written, so reading runs out early: the first row is
    // kept and the contents are flagged partial.
    pack.count(5);
    const PackContents contents = read(pack);
    EXPECT_EQ(contents.failure,
              u"パックの目録が途中で切れています。読めた項目だけを一覧にします。\n" +
                  m_pack.u16string());
    EXPECT_TRUE(contents.partial);
    EXPECT_EQ(indexes(contents.rows), (std::vector<std::int32_t>{1}));
    // A partial listing's title gets a marker appended after the path; a complete one does not.
    EXPECT_EQ(contentsTitle(m_pack.u16string(), contents.partial),
              u"内容一覧 - " + m_pack.u16string() + u"（一部のみ）");
    EXPECT_EQ(contentsTitle(u"a.fpk", false), u"内容一覧 - a.fpk");
}

TEST_F(PackContentsTest, EntriesPastTheEndOfATruncatedPackCannotBeRead) {
    PackBuilder pack;
    pack.add("a.wav", test::riffData(40));
    // This record's data lies past the end of the file, yet the listing still succeeds; only this
    // row says it cannot be read.
    pack.addRecord("gone.wav", 1 << 20, 40);
    const PackContents contents = read(pack);
    EXPECT_EQ(contents.failure, u"");
    ASSERT_EQ(contents.rows.size(), 2u);
    EXPECT_FALSE(contents.rows[1].riff);
    EXPECT_EQ(contents.rows[1].formatText, u"読めません（パックの外）");
    EXPECT_EQ(contents.rows[1].durationText, u"");
}

// Mono 8-bit PCM at 8000 Hz takes 8000 bytes a second, so entry 1 lasts 2.0 s and entry 2 lasts
// 0.1 s; entries 3 and 4 are text and have no duration.
TEST_F(PackContentsTest, SortsByEachColumnKeepingTiesInOrder) {
    PackBuilder pack;
    pack.add("b.wav",
             test::riffOf({test::formatChunk(WavePcm, 1, 8000, 8), test::dataChunk(16000, 16000)}));
    pack.add("a.wav",
             test::riffOf({test::formatChunk(WavePcm, 1, 8000, 8), test::dataChunk(800, 800)}));
    pack.add("c.txt", test::taggedData("TEXT", 200));
    pack.add("a.wav", test::taggedData("TEXT", 10));
    std::vector<ContentsRow> rows = read(pack).rows;

    sortContents(rows, ContentsColumn::Name, true);
    // Both names "a.wav" tie, so 2 stays ahead of 4 as it was in the input.
    EXPECT_EQ(indexes(rows), (std::vector<std::int32_t>{2, 4, 1, 3}));
    sortContents(rows, ContentsColumn::Size, false);
    // Descending size follows the data sizes 16000, 800, 200 and 10, plus the headers.
    EXPECT_EQ(indexes(rows), (std::vector<std::int32_t>{1, 2, 3, 4}));
    sortContents(rows, ContentsColumn::Duration, true);
    // Ascending duration puts 3 and 4 first, then 0.1 s (2), then 2.0 s (1).
    EXPECT_EQ(indexes(rows), (std::vector<std::int32_t>{3, 4, 2, 1}))
        << "entries without sound first, in the order they had";
    sortContents(rows, ContentsColumn::Index, true);
    EXPECT_EQ(indexes(rows), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(PackContents, DurationTexts) {
    EXPECT_EQ(durationText(0), u"0:00.0");
    EXPECT_EQ(durationText(0.54), u"0:00.5");
    // 59.96 rounds to 60.0 tenths and carries into the minutes, giving 1:00.0; 3700 s stays in
    // minutes as 61:40.0, with no hours field.
    EXPECT_EQ(durationText(59.96), u"1:00.0");
    EXPECT_EQ(durationText(65.3), u"1:05.3");
    EXPECT_EQ(durationText(3700), u"61:40.0");
    // Short sounds never read as none.
    EXPECT_EQ(durationText(0.02), u"0:00.02");
    EXPECT_EQ(durationText(0.0496), u"0:00.05");
    EXPECT_EQ(durationText(0.003), u"0:00.003");
}

// A sound comes only from RIFF rows with a known bit depth and data size, in PCM of a depth the
// player takes or 32-bit float; the sound then carries the pack path and the row's data start and
// size unchanged.
TEST(EntrySound, OnlyPcmAndFloatPlay) {
    const auto row = [](std::uint16_t tag, std::uint16_t bits) {
        ContentsRow made;
        made.riff = true;
        made.wave.formatTag = tag;
        made.wave.channels = 2;
        made.wave.sampleRate = 44100;
        made.wave.bitsPerSample = bits;
        made.wave.dataBytes = 400;
        made.wave.dataStart = 1234;
        return made;
    };
    const std::optional<EntrySound> pcm = playableSound(u"p.fpk", row(WavePcm, 16));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->packPath, u"p.fpk");
    EXPECT_EQ(pcm->dataStart, 1234);
    EXPECT_EQ(pcm->dataBytes, 400);
    EXPECT_FALSE(pcm->floatingPoint);
    EXPECT_TRUE(playableSound(u"p.fpk", row(WaveIeeeFloat, 32))->floatingPoint);

    EXPECT_FALSE(playableSound(u"p.fpk", row(WaveIeeeFloat, 64)));
    EXPECT_FALSE(playableSound(u"p.fpk", row(WavePcm, 12)));
    EXPECT_FALSE(playableSound(u"p.fpk", row(WaveMsAdpcm, 4)));
    EXPECT_FALSE(playableSound(u"p.fpk", row(WaveMpegLayer3, 16)));
    ContentsRow noData = row(WavePcm, 16);
    noData.wave.dataBytes.reset();
    EXPECT_FALSE(playableSound(u"p.fpk", noData));
    ContentsRow text = row(WavePcm, 16);
    text.riff = false;
    EXPECT_FALSE(playableSound(u"p.fpk", text));
    ContentsRow noBits = row(WavePcm, 16);
    noBits.wave.bitsPerSample.reset();
    EXPECT_FALSE(playableSound(u"p.fpk", noBits));
}

TEST(EntrySound, ChannelsBeyondWhatAPlayerTakesDoNotPlay) {
    ContentsRow row;
    row.riff = true;
    row.wave.formatTag = WavePcm;
    row.wave.sampleRate = 8000;
    row.wave.bitsPerSample = 32;
    row.wave.dataBytes = 400;
    row.wave.channels = MostPlayableChannels;
    // Exactly the limit plays; one channel more does not.
    EXPECT_TRUE(playableSound(u"p.fpk", row));
    // 16,384 channels of 4 bytes make a frame whose 16-bit block align is 0.
    for (const std::uint16_t channels :
         {std::uint16_t{MostPlayableChannels + 1}, std::uint16_t{16384}}) {
        row.wave.channels = channels;
        EXPECT_FALSE(playableSound(u"p.fpk", row)) << channels;
    }
}

// Two channels of 16 bits make 4-byte frames: a 10-byte request gets 8 bytes, the next 16, and
// then 4, for 28 bytes in all. The last 2 of the 30 data bytes are left unread, and nothing is
// ever read from b.wav after them.
TEST_F(PackContentsTest, SoundIsReadPieceByPieceInWholeFramesUpToTheEntrysEnd) {
    std::vector<unsigned char> sound(30);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<unsigned char>(i);
    test::WaveChunk data{"data", 30, sound};
    PackBuilder pack;
    pack.add("a.wav", test::riffOf({test::formatChunk(WavePcm, 2, 8000, 16), data}));
    pack.add("b.wav", test::riffData(40, 7));
    const PackContents contents = read(pack);
    const std::optional<EntrySound> playable = playableSound(m_pack.u16string(), contents.rows[0]);
    ASSERT_TRUE(playable);

    // The reader opens the pack by the sound's path and starts at its data start.
    EntrySoundReader reader(*playable);
    ASSERT_TRUE(reader.isOpen());
    unsigned char piece[16];
    ASSERT_EQ(reader.read(piece, 10), 8u) << "frames of 4 bytes";
    EXPECT_EQ(std::vector<unsigned char>(piece, piece + 8),
              std::vector<unsigned char>(sound.begin(), sound.begin() + 8));
    ASSERT_EQ(reader.read(piece, 16), 16u);
    EXPECT_EQ(piece[0], 8);
    EXPECT_EQ(reader.read(piece, 16), 4u) << "30 bytes hold 7 whole frames";
    EXPECT_EQ(reader.read(piece, 16), 0u) << "never the next entry's bytes";

    // A sound whose pack path does not exist gives a reader that reports it is not open.
    EntrySound missing = *playable;
    missing.packPath = (m_dir / "none.fpk").u16string();
    EXPECT_FALSE(EntrySoundReader(missing).isOpen());
}

} // namespace
} // namespace echorift
