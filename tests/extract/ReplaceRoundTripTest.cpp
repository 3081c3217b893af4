/*
 * Property tests for putting files back into a pack, run over packs generated from 120 seeds.
 * generate builds a pack with a random layout and records where each entry lies. One test extracts
 * every entry, matches the folder back to the pack, plans and writes a new pack, and expects
 * identical bytes. Another replaces one chosen entry and checks the directory, the alignment, the
 * bytes around the splice and a second extraction. A third shows that a folder which cannot be
 * listed gives a failure message and no replacements.
 */
#include "extract/ExtractEntries.h"
#include "extract/ReplacementFolder.h"
#include "pack/PackWriter.h"
#include "pack/WaveInfo.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/PackFailurePrinter.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Each seed from 1 to this value gives the same layout on every run, because mt19937 is
// deterministic.
constexpr int Seeds = 120;

// offset and size are the values written into the directory. riff is true only when the data is at
// least 8 bytes long and starts with "RIFF".
struct GeneratedRecord {
    std::string name;
    std::int32_t offset = 0;
    std::int32_t size = 0;
    bool riff = false;
};

/// A pack of random layout: data in any order with gaps of random bytes, at a common
/// alignment, entries that share data, a terminator with records after it, trailing bytes.
struct GeneratedPack {
    Bytes bytes;
    std::vector<GeneratedRecord> entries; ///< Before any terminator.
    std::int64_t alignment = 1;
    // This is the end of the entry records plus the terminator record, if any. Records counted
    // after the terminator lie beyond it and hold random bytes.
    std::size_t directoryEnd = 0;
};

// Each byte takes the low 8 bits of one mt19937 output.
Bytes randomBytes(std::mt19937& random, std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(random());
    return bytes;
}

// Both bounds are inclusive, so pick(random, 0, 3) yields 0, 1, 2 or 3.
int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Builds a 16-bit PCM wave with 1 or 2 channels, one of three rates, and 0 to 300 random data
// bytes.
Bytes randomWave(std::mt19937& random) {
    static constexpr std::uint32_t rates[] = {8000, 22050, 44100};
    return test::riffOf(
        {test::formatChunk(WavePcm, static_cast<std::uint16_t>(pick(random, 1, 2)),
                           rates[pick(random, 0, 2)], 16),
         {"data", 0, randomBytes(random, static_cast<std::size_t>(pick(random, 0, 300)))}});
}

GeneratedPack generate(unsigned seed) {
    std::mt19937 random(seed);
    GeneratedPack pack;
    static constexpr std::int64_t alignments[] = {1, 2, 16, 2048};
    pack.alignment = alignments[pick(random, 0, 3)];
    const int entryCount = pick(random, 1, 7);
    // One pack in three gets a terminator, followed by up to two more records.
    const bool terminated = pick(random, 0, 2) == 0;
    const int afterTerminator = terminated ? pick(random, 0, 2) : 0;
    // The count written to the header includes the terminator and the records after it.
    const int records = entryCount + (terminated ? 1 + afterTerminator : 0);
    // For example, three entries with a terminator give 4 + 24 * 4 = 100.
    pack.directoryEnd = 4 + 24 * static_cast<std::size_t>(entryCount + (terminated ? 1 : 0));

    // Distinct pieces of data; some entries share one.
    std::vector<Bytes> pieces;
    std::vector<std::size_t> pieceOf;
    for (int i = 0; i < entryCount; ++i) {
        // After the first entry, one entry in five reuses an earlier piece instead of getting new
        // data.
        if (!pieces.empty() && pick(random, 0, 4) == 0) {
            pieceOf.push_back(
                static_cast<std::size_t>(pick(random, 0, static_cast<int>(pieces.size()) - 1)));
            continue;
        }
        pieceOf.push_back(pieces.size());
        // One new piece in five is OggS-tagged data rather than a wave.
        pieces.push_back(pick(random, 0, 4) == 0 ? test::taggedData("OggS", pick(random, 1, 60))
                                                 : randomWave(random));
    }
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Shuffling makes the data order differ from the entry order.
    std::shuffle(order.begin(), order.end(), random);

    // The directory area starts as random bytes. Entry records are overwritten below, but the
    // terminator's offset field and the records after it stay random.
    Bytes bytes = randomBytes(random, 4 + 24 * static_cast<std::size_t>(records));
    std::vector<std::int32_t> offsets(pieces.size());
    for (const std::size_t piece : order) {
        const Bytes gap = randomBytes(random, static_cast<std::size_t>(pick(random, 0, 20)));
        bytes.insert(bytes.end(), gap.begin(), gap.end());
        // Rounds up to the alignment. For example, a size of 103 with alignment 16 gives 112, so 9
        // random fill bytes follow.
        const auto aligned = static_cast<std::size_t>(
            (static_cast<std::int64_t>(bytes.size()) + pack.alignment - 1) / pack.alignment *
            pack.alignment);
        const Bytes fill = randomBytes(random, aligned - bytes.size());
        bytes.insert(bytes.end(), fill.begin(), fill.end());
        offsets[piece] = static_cast<std::int32_t>(bytes.size());
        bytes.insert(bytes.end(), pieces[piece].begin(), pieces[piece].end());
    }
    const Bytes trailing = randomBytes(random, static_cast<std::size_t>(pick(random, 0, 30)));
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());

    writeInt32LittleEndian(records, bytes.data());
    for (int i = 0; i < entryCount; ++i) {
        GeneratedRecord record;
        // Now and then a name that an earlier entry has too.
        char name[32];
        std::snprintf(name, sizeof name, "e%d.wav", i);
        // After the first entry, one name in six copies an earlier entry's name.
        record.name = i > 0 && pick(random, 0, 5) == 0
                          ? pack.entries[static_cast<std::size_t>(pick(random, 0, i - 1))].name
                          : name;
        const Bytes& piece = pieces[pieceOf[static_cast<std::size_t>(i)]];
        record.offset = offsets[pieceOf[static_cast<std::size_t>(i)]];
        record.size = static_cast<std::int32_t>(piece.size());
        record.riff = piece.size() >= 8 && std::equal(piece.begin(), piece.begin() + 4, "RIFF");
        unsigned char* at = bytes.data() + 4 + 24 * i;
        writeInt32LittleEndian(record.offset, at);
        writeInt32LittleEndian(record.size, at + 4);
        // The 16-byte name field is zeroed first, so each name, at most "e6.wav", ends in zero
        // bytes.
        std::fill(at + 8, at + 24, 0);
        std::copy(record.name.begin(), record.name.end(), at + 8);
        pack.entries.push_back(record);
    }
    if (terminated)
        writeInt32LittleEndian(-pick(random, 0, 3), bytes.data() + 4 + 24 * entryCount + 4);
    pack.bytes = std::move(bytes);
    return pack;
}

using test::writeBytes;

// Returns the half-open range [from, to).
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

class ReplaceRoundTrip : public ::testing::Test {
protected:
    /// Extracts `pack` into a fresh folder `name`; returns the folder.
    fs::path extract(const fs::path& pack, const std::string& name) {
        const fs::path folder = m_dir / name;
        fs::create_directory(folder);
        test::RecordingWindow window;
        const RunOutcome outcome =
            ExtractEntries({utf8FromPath(pack), utf8FromPath(folder), 0}, window);
        EXPECT_TRUE(outcome == RunOutcome::Finished || outcome == RunOutcome::Terminated);
        return folder;
    }

    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
    fs::path m_new = m_dir / "new.fpk";
};

// The rebuilt pack must match byte for byte, including gaps, fill, trailing bytes and the records
// after a terminator.
TEST_F(ReplaceRoundTrip, ExtractedFilesPutBackGiveTheSamePack) {
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GeneratedPack pack = generate(seed);
        writeBytes(m_pack, pack.bytes);
        const fs::path folder = extract(m_pack, "out" + std::to_string(seed));

        const FolderMatch match = matchReplacementFolder(m_pack, folder);
        EXPECT_EQ(match.failure, "");
        EXPECT_TRUE(match.ignored.empty());
        EXPECT_EQ(match.replacements.size(), test::fileNamesIn(folder).size());
        PackWriter writer(m_pack);
        // An empty optional means planning found no failure.
        ASSERT_EQ(writer.plan(match.replacements), std::optional<PackFailure>());
        for (const ReplacedEntry& entry : writer.replaced())
            EXPECT_TRUE(entry.unchanged) << entry.index;
        ASSERT_EQ(writer.writeTo(m_new), std::optional<PackFailure>());

        EXPECT_EQ(test::readFileBytes(m_new), pack.bytes);
    }
}

// failList = 1 fails only the first listing, so the second call succeeds.
TEST_F(ReplaceRoundTrip, AFolderThatCannotBeListedMatchesNothing) {
    writeBytes(m_pack, generate(1).bytes);
    const fs::path folder = extract(m_pack, "out");
    test::FaultyFileSystem fileSystem;
    fileSystem.failList = 1;

    const FolderMatch match = matchReplacementFolder(m_pack, folder, fileSystem);

    EXPECT_EQ(match.failure, utf8FromPath(folder) + ": cannot be read as a folder");
    EXPECT_TRUE(match.replacements.empty());
    EXPECT_EQ(matchReplacementFolder(m_pack, folder, fileSystem).failure, "")
        << "the next listing works";
}

TEST_F(ReplaceRoundTrip, OneReplacedEntryChangesOnlyItsBytesAndTheOffsetsAfterIt) {
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GeneratedPack pack = generate(seed);
        writeBytes(m_pack, pack.bytes);
        // A separate stream picks the entry and its replacement without changing the layout that
        // the seed gives.
        std::mt19937 random(seed + 1000);
        const auto chosen =
            static_cast<std::size_t>(pick(random, 0, static_cast<int>(pack.entries.size()) - 1));
        const GeneratedRecord& old = pack.entries[chosen];
        const Bytes replacement = randomWave(random);
        const fs::path file = m_dir / "edited.wav";
        writeBytes(file, replacement);

        PackWriter writer(m_pack);
        // Entries are passed to plan numbered from 1.
        ASSERT_EQ(writer.plan({{static_cast<std::int32_t>(chosen + 1), file}}),
                  std::optional<PackFailure>());
        ASSERT_EQ(writer.writeTo(m_new), std::optional<PackFailure>());
        const Bytes result = test::readFileBytes(m_new).value();

        // Where the new bytes go: in the old ones' place, or after them where others share them.
        const bool shared =
            std::any_of(pack.entries.begin(), pack.entries.end(),
                        [&](const auto& e) { return &e != &old && e.offset == old.offset; });
        // Shared data stays, and the new bytes go after it. For example, with offset 100 and size
        // 40, shared data gives a splice of 140..140, while unshared data gives 100..140.
        const std::size_t spliceFrom =
            static_cast<std::size_t>(old.offset) + (shared ? old.size : 0);
        const std::size_t spliceTo = static_cast<std::size_t>(old.offset) + old.size;
        // The whole pack grows or shrinks by this amount, and data after the splice moves by it.
        const std::int64_t shift =
            static_cast<std::int64_t>(result.size()) - static_cast<std::int64_t>(pack.bytes.size());

        // The expected directory starts as the original. Offsets read from the result are written
        // into it, and the chosen entry also gets its new size.
        Bytes directory = slice(pack.bytes, 0, pack.directoryEnd);
        std::int32_t newOffset = 0;
        for (std::size_t i = 0; i < pack.entries.size(); ++i) {
            const GeneratedRecord& entry = pack.entries[i];
            const std::int32_t offset = readInt32LittleEndian(result.data() + 4 + 24 * i);
            EXPECT_EQ(offset % pack.alignment, 0) << i;
            if (i == chosen) {
                newOffset = offset;
                writeInt32LittleEndian(offset, directory.data() + 4 + 24 * i);
                writeInt32LittleEndian(static_cast<std::int32_t>(replacement.size()),
                                       directory.data() + 4 + 24 * i + 4);
                continue;
            }
            // Entries whose data starts at or after the end of the old data move by the shift; all
            // earlier ones keep their offset.
            EXPECT_EQ(offset, entry.offset +
                                  (entry.offset >= static_cast<std::int64_t>(spliceTo) ? shift : 0))
                << i;
            writeInt32LittleEndian(offset, directory.data() + 4 + 24 * i);
            EXPECT_EQ(slice(result, static_cast<std::size_t>(offset),
                            static_cast<std::size_t>(offset) + entry.size),
                      slice(pack.bytes, static_cast<std::size_t>(entry.offset),
                            static_cast<std::size_t>(entry.offset) + entry.size))
                << i;
        }
        // Records after the terminator lie past directoryEnd and are covered by the tail
        // comparison below.
        EXPECT_EQ(slice(result, 0, pack.directoryEnd), directory);
        EXPECT_EQ(slice(result, pack.directoryEnd, spliceFrom),
                  slice(pack.bytes, pack.directoryEnd, spliceFrom));
        const auto newEnd = static_cast<std::size_t>(newOffset) + replacement.size();
        EXPECT_EQ(slice(result, static_cast<std::size_t>(newOffset), newEnd), replacement);
        // The gap between the splice start and the new data holds zero bytes of alignment padding.
        EXPECT_EQ(slice(result, spliceFrom, static_cast<std::size_t>(newOffset)),
                  Bytes(static_cast<std::size_t>(newOffset) - spliceFrom, 0));
        const auto tail = static_cast<std::size_t>(static_cast<std::int64_t>(spliceTo) + shift);
        // Any room after the replacement, up to the old end moved by the shift, is zero-filled.
        EXPECT_EQ(slice(result, newEnd, tail), Bytes(tail - newEnd, 0));
        // Everything after the old data, including trailing bytes, comes through unchanged.
        EXPECT_EQ(slice(result, tail, result.size()),
                  slice(pack.bytes, spliceTo, pack.bytes.size()));

        // Extracted again, the entry gives the replacement, where no later entry takes its name.
        const fs::path folder = extract(m_new, "again" + std::to_string(seed));
        // A later RIFF entry with the same name overwrites that output on extraction, so the
        // content is checked only when no such entry exists.
        const bool lastOfItsName =
            std::none_of(pack.entries.begin() + static_cast<long>(chosen) + 1, pack.entries.end(),
                         [&](const auto& e) { return e.name == old.name && e.riff; });
        if (lastOfItsName) {
            EXPECT_EQ(test::readFileBytes(folder / old.name), test::expectedOutput(replacement));
        }
    }
}

} // namespace
} // namespace echorift
