/*
 * Tests PackReader on packs written to temporary files or held in memory. It covers the entry
 * count, the directory records and the RIFF prefix of an entry, and reads that fall outside the
 * pack. It also covers readWholeEntry and how many file reads it costs, and how displayName
 * decodes the 16-byte name field. A record is 24 bytes after the four-byte count, so the data of a
 * three-record pack starts at 76. A read that the pack cannot satisfy gives an empty result, not
 * part of one.
 */
#include "pack/PackReader.h"
#include "support/MemoryInputFile.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace echorift {
namespace {

using test::PackBuilder;

class PackReaderTest : public ::testing::Test {
protected:
    PackReader open(const std::vector<unsigned char>& bytes) {
        // A file for each reader: Windows does not let an open pack be rewritten.
        const auto path = m_dir / ("pack" + std::to_string(m_files.size()) + ".fpk");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // m_files keeps each opened file owned by the fixture until the test ends, since the
        // reader is handed the file by reference.
        m_files.push_back(localFileSystem().openForReading(path).file);
        EXPECT_NE(m_files.back(), nullptr);
        return PackReader(*m_files.back());
    }

    test::TempDir m_dir;
    std::vector<std::unique_ptr<InputFile>> m_files;
};

TEST_F(PackReaderTest, ReadsCountRecordsAndPrefixesLittleEndian) {
    PackBuilder pack;
    // The third argument is stored as the entry's RIFF length field, which readPrefix gives back
    // as length.
    pack.add("voice.wav", test::riffData(40, 1, 0x01020304));
    pack.add("text.txt", test::taggedData("riff", 12));
    // A record with negative offset and size is read back as stored, not refused.
    pack.addRecord("end", -2, -1);
    PackReader reader = open(pack.bytes());

    EXPECT_EQ(reader.readEntryCount(), 3);
    const auto first = reader.readDirectoryEntry(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->offset, 4 + 3 * 24);
    EXPECT_EQ(first->size, 40);
    EXPECT_EQ(nameBytes(*first), "voice.wav");
    const auto third = reader.readDirectoryEntry(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->offset, -2);
    EXPECT_EQ(third->size, -1);

    const auto prefix = reader.readPrefix(*first);
    ASSERT_TRUE(prefix);
    EXPECT_TRUE(prefix->isRiff());
    EXPECT_EQ(prefix->length, 0x01020304);
    const auto second = reader.readPrefix(*reader.readDirectoryEntry(2));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isRiff()) << "the tag is compared case-sensitively";
}

TEST_F(PackReaderTest, ReadsPastTheEndOrBeforeTheStartGiveNothing) {
    PackBuilder pack;
    pack.add("a.wav", test::riffData(16));
    pack.addRecord("beyond", 1000, 16);
    pack.addRecord("negative", -8, 16);
    std::vector<unsigned char> bytes = pack.bytes();
    PackReader reader = open(bytes);

    // With three records the directory ends at 76 and the pack at 92, so a fourth record, at 76 to
    // 100, can't be read.
    EXPECT_FALSE(reader.readDirectoryEntry(4)) << "record past the directory and the data";
    EXPECT_FALSE(reader.readPrefix(*reader.readDirectoryEntry(2)));
    EXPECT_FALSE(reader.readPrefix(*reader.readDirectoryEntry(3)));

    // Three bytes are too few for the four-byte count.
    PackReader tooShort = open({1, 0, 0});
    EXPECT_FALSE(tooShort.readEntryCount());
    // Nine bytes hold a count of 1 but not the 24-byte record from 4 to 28.
    PackReader truncatedRecord = open({1, 0, 0, 0, 20, 0, 0, 0, 8});
    EXPECT_EQ(truncatedRecord.readEntryCount(), 1);
    EXPECT_FALSE(truncatedRecord.readDirectoryEntry(1));

    // The count promises more records than the pack holds: those before its end still read.
    PackBuilder shortDirectory;
    shortDirectory.addRecord("one.wav", 100, 40);
    shortDirectory.count(300);
    std::vector<unsigned char> cut = shortDirectory.bytes();
    // One record ends at 28; ten more bytes make 38, so record 2, needing bytes 28 to 52, doesn't
    // fit.
    cut.resize(cut.size() + 10);
    PackReader readAhead = open(cut);
    EXPECT_EQ(readAhead.readEntryCount(), 300);
    ASSERT_TRUE(readAhead.readDirectoryEntry(1));
    EXPECT_EQ(nameBytes(*readAhead.readDirectoryEntry(1)), "one.wav");
    EXPECT_FALSE(readAhead.readDirectoryEntry(2));
}

/// Records under test, each at a distance from the start of the data, ahead of the records of
/// three 100-byte entries that make up all of it.
struct WholeEntryCase {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> records; ///< distance, size
    // The largest entry, in bytes, that readWholeEntry may return.
    std::size_t limit;
    int reads; ///< Reads of the pack that the whole entries take, all told.
};

void PrintTo(const WholeEntryCase& value, std::ostream* out) {
    *out << value.name;
}

class WholeEntries : public ::testing::TestWithParam<WholeEntryCase> {};

TEST_P(WholeEntries, AreExactAndThoseFollowingOnInThePackCostNoReadOfTheirOwn) {
    const WholeEntryCase& param = GetParam();
    const auto records = static_cast<std::int32_t>(param.records.size());
    // Both the records under test and the three data entries' records come before the data.
    const std::int32_t dataStart = 4 + 24 * (records + 3);
    PackBuilder pack;
    for (const auto& [distance, size] : param.records)
        pack.addRecord("r", dataStart + distance, size);
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
        pack.add("d", test::riffData(100, seed));
    const std::vector<unsigned char> bytes = pack.bytes();
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(dataStart + 300));
    test::MemoryInputFile memory(bytes);
    test::CountingFile file(memory);
    PackReader reader(file);
    ASSERT_EQ(reader.readEntryCount(), records + 3);
    ASSERT_TRUE(reader.readDirectoryEntry(1));
    // Reads made for the count and record 1 are left out, so the count covers the loop alone.
    file.reads = 0;

    for (std::int32_t index = 1; index <= records; ++index) {
        const PackDirectoryEntry entry = *reader.readDirectoryEntry(index);
        const auto whole = reader.readWholeEntry(index, entry, param.limit);
        const auto end = static_cast<std::size_t>(entry.offset + entry.size);
        // An entry is expected whole only when it ends inside the pack and is no larger than the
        // limit.
        const bool readable =
            end <= bytes.size() && static_cast<std::size_t>(entry.size) <= param.limit;
        ASSERT_EQ(whole.has_value(), readable) << "record " << index;
        if (whole) {
            EXPECT_TRUE(std::equal(whole->begin(), whole->end(), bytes.begin() + entry.offset,
                                   bytes.begin() + static_cast<std::ptrdiff_t>(end)))
                << "record " << index;
        }
    }
    EXPECT_EQ(file.reads, param.reads);
}

// In order, one read takes all three; a 250-byte limit costs two reads in all; backwards, each
// entry costs its own; shared and overlapping entries take one; a 50-byte gap costs a second; a
// size over the limit costs none.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WholeEntries,
    ::testing::Values(
        WholeEntryCase{"InOrder", {{0, 100}, {100, 100}, {200, 100}}, 30008, 1},
        WholeEntryCase{"AsFarAsTheLimit", {{0, 100}, {100, 100}, {200, 100}}, 250, 2},
        WholeEntryCase{"Backwards", {{200, 100}, {100, 100}, {0, 100}}, 30008, 3},
        WholeEntryCase{"SharedAndOverlapping", {{0, 100}, {0, 100}, {50, 100}}, 30008, 1},
        WholeEntryCase{"AGapEndsTheReadAhead", {{0, 50}, {100, 100}}, 30008, 2},
        // The read that would take in the record behind fails; the entry alone still reads.
        WholeEntryCase{"ARecordBehindRunsPastTheEnd", {{100, 100}, {150, 200}}, 30008, 3},
        WholeEntryCase{"LongerThanTheLimit", {{0, 100}}, 99, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string field; // the 16-byte field as stored, shorter ones NUL-filled
    std::string expected;
    // False when some bytes of the field do not decode as CP932.
    bool valid;
};

void PrintTo(const NameCase& value, std::ostream* out) {
    *out << value.name;
}

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, DecodesCp932AndDropsOnlyTrailingNuls) {
    PackDirectoryEntry entry;
    std::copy(GetParam().field.begin(), GetParam().field.end(), entry.name.begin());
    const DisplayName name = displayName(entry);
    EXPECT_EQ(name.utf8, GetParam().expected);
    EXPECT_EQ(name.valid, GetParam().valid);
}

// Only trailing NULs are dropped, so a NUL inside the name stays; a full 16-byte name needs none;
// undecodable bytes still give a name but mark it not valid.
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(NameCase{"Ascii", "voice.wav", "voice.wav", true},
                      NameCase{"SixteenBytesNoNul", "abcdefghijkl.wav", "abcdefghijkl.wav", true},
                      NameCase{"NulInsideStays", std::string("ab\0cd", 5), std::string("ab\0cd", 5),
                               true},
                      NameCase{"EightDoubleByteCharacters",
                               "\x83\x68\x83\x8C\x83\x7E\x83\x74\x83\x40\x83\x5C\x83\x89\x83\x56",
                               "ドレミファソラシ", true},
                      NameCase{"TrailByte5CIsNotASeparator", "\x83\x5C.wav", "ソ.wav", true},
                      NameCase{"HalfWidthKatakana", "\xB1\xB2.wav", "ｱｲ.wav", true},
                      NameCase{"InvalidBytesAreMarked", "\x81\x20\xFF.wav",
                               "\xEF\xBF\xBD \xEF\xBF\xBD.wav", false},
                      NameCase{"Empty", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift
