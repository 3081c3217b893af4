/*
 * Tests PackWriter's edits of a pack beyond plain replacement: removals, renamings, additions, and
 * a pack made from no pack at all. Each test builds a pack with test::PackBuilder or by hand,
 * plans a set of PackChanges and writes a new file. It then reads that file back through
 * entriesOf, the way the reader does, and checks names, offsets and data. plan has to succeed
 * before writeTo writes anything, and the writer's removed(), renamed() and added() reports are
 * read after the write. The parameterised EditRefused cases check that a bad plan returns the
 * expected PackFailure and leaves the folder's files as they were.
 */
#include "pack/PackWriter.h"
#include "pack/WaveInfo.h"
#include "platform/FileSystem.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/PackFailurePrinter.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Kind = PackFailureKind;

// An empty optional is what plan and writeTo return on success, so it serves as the expected value
// in every check of a call that must succeed.
const std::optional<PackFailure> NoFailure;

// A mono 16-bit PCM wave: a 44-byte header plus soundBytes of sound, so wave(40) is 84 bytes,
// wave(80) 124 and wave(120) 164.
Bytes wave(std::size_t soundBytes, std::uint32_t rate = 22050) {
    return test::riffOf({test::formatChunk(WavePcm, 1, rate, 16), test::dataChunk(0, soundBytes)});
}

/// One entry as the new pack lists it, with its data.
struct Listed {
    std::string name;
    std::int32_t offset = 0;
    Bytes data;
    bool operator==(const Listed&) const = default;
};

// Lets gtest show an entry as name@offset+size when a comparison of lists fails.
void PrintTo(const Listed& listed, std::ostream* out) {
    *out << listed.name << "@" << listed.offset << "+" << listed.data.size();
}

/// The entries of `pack`, read as the reader reads them.
std::vector<Listed> entriesOf(const Bytes& pack) {
    std::vector<Listed> entries;
    // The count is the pack's first four bytes; record i follows at directoryRecordPosition(i),
    // and each record holds an offset, a size and a 16-byte name.
    const std::int32_t count = readInt32LittleEndian(pack.data());
    for (std::int32_t i = 1; i <= count; ++i) {
        unsigned char raw[DirectoryRecordSize];
        std::copy_n(pack.begin() + directoryRecordPosition(i), sizeof raw, raw);
        const PackDirectoryEntry record = parseDirectoryEntry(raw);
        // A record with no positive size ends the list, as a terminator does, so no record behind
        // it is listed.
        if (record.size <= 0)
            break;
        // Copies the entry's bytes straight from its offset, so every record read here has to lie
        // inside the pack.
        entries.push_back(
            {displayName(record).utf8, record.offset,
             Bytes(pack.begin() + record.offset, pack.begin() + record.offset + record.size)});
    }
    return entries;
}

class PackEdit : public ::testing::Test {
protected:
    /// Plans and writes `changes` of the pack (or of none, for an empty path) into a new file.
    Bytes rewrite(const PackChanges& changes, const fs::path& pack) {
        // The writer is kept in m_writer so the test can read its removed(), renamed() and added()
        // reports after the write; an empty path plans a pack made from none.
        m_writer.emplace(pack);
        EXPECT_EQ(m_writer->plan(changes), NoFailure);
        EXPECT_EQ(m_writer->writeTo(m_new), NoFailure);
        // If no new file was written, the result is empty bytes, so the checks that follow fail
        // instead of reading nothing.
        return test::readFileBytes(m_new).value_or(Bytes{});
    }
    // Writes the bytes to a file of that name in the test's folder and returns its path, for use
    // as an addition.
    fs::path file(const std::string& name, const Bytes& bytes) {
        test::writeBytes(m_dir / name, bytes);
        return m_dir / name;
    }

    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
    fs::path m_new = m_dir / "new.fpk";
    std::optional<PackWriter> m_writer;
    const Bytes m_a = wave(40);
    const Bytes m_b = wave(80);
    const Bytes m_c = wave(120);
};

// Entries a, b and c lie at 76, 160 and 284. Removing entry 2 and renaming entry 3 leaves two
// records, so the directory shrinks to 52 bytes. Indexes always name entries of the old pack: 3 is
// still c.wav, though it becomes entry 2.
TEST_F(PackEdit, RemovingLeavesNoRecordAndDropsTheDataWhileIndexesNameTheOldEntries) {
    test::PackBuilder builder;
    builder.add("a.wav", m_a);
    builder.add("b.wav", m_b);
    builder.add("c.wav", m_c);
    builder.writeTo(m_pack);
    PackChanges changes;
    changes.removals = {2};
    changes.renamings = {{3, "ミ.wav"}};

    const Bytes result = rewrite(changes, m_pack);

    // 4 + 2 records, then a and c back to back.
    EXPECT_EQ(entriesOf(result), (std::vector<Listed>{{"a.wav", 52, m_a}, {"ミ.wav", 136, m_c}}));
    // 136 + 164 = 300, so nothing follows c's data.
    EXPECT_EQ(result.size(), 136 + m_c.size());
    ASSERT_EQ(m_writer->removed().size(), 1u);
    EXPECT_EQ(m_writer->removed()[0].name, "b.wav");
    // No other record used b's bytes, so they are not carried into the new pack.
    EXPECT_FALSE(m_writer->removed()[0].dataKept);
    ASSERT_EQ(m_writer->renamed().size(), 1u);
    EXPECT_EQ(m_writer->renamed()[0].oldName, "c.wav");
}

TEST_F(PackEdit, AdditionsFollowTheLastEntryBeforeTheTerminatorAndWhatFollowsIt) {
    // 2048-aligned data, and a terminator with bytes behind it that no entry uses.
    Bytes old(2048 + m_a.size() + 10, 0xEE);
    // Records laid by hand: a's data sits at 2048, and ten 0xEE bytes that no record covers follow
    // it.
    test::PackBuilder directory;
    directory.addRecord("a.wav", 2048, static_cast<std::int32_t>(m_a.size()));
    // The zero-size record ends the directory; the additions go in ahead of it as entries 2 and 3,
    // and it becomes record 4.
    directory.addRecord("end", 0, 0);
    const Bytes records = directory.bytes();
    std::copy(records.begin(), records.end(), old.begin());
    std::copy(m_a.begin(), m_a.end(), old.begin() + 2048);
    test::writeBytes(m_pack, old);
    PackChanges changes;
    // An empty name keeps the file's own name, b.wav; the second addition takes the name given.
    changes.additions = {{file("b.wav", m_b), ""}, {file("c.wav", m_c), "シ.wav"}};

    const Bytes result = rewrite(changes, m_pack);

    // The longer directory moves the data by a whole 2048.
    EXPECT_EQ(
        entriesOf(result),
        (std::vector<Listed>{{"a.wav", 4096, m_a}, {"b.wav", 6144, m_b}, {"シ.wav", 8192, m_c}}));
    // Three entries plus the moved terminator make four records, a 100-byte directory.
    EXPECT_EQ(readInt32LittleEndian(result.data()), 4);
    // The terminator moves behind the new records; the bytes behind the data stay.
    EXPECT_EQ(readInt32LittleEndian(result.data() + directoryRecordPosition(4) + 4), 0);
    EXPECT_EQ(Bytes(result.begin() + 4096 + m_a.size(), result.begin() + 4096 + m_a.size() + 10),
              Bytes(10, 0xEE));
    ASSERT_EQ(m_writer->added().size(), 2u);
    // Entries count from a.wav as 1, so the second addition is entry 3; its format is read from
    // its file.
    EXPECT_EQ(m_writer->added()[1].index, 3);
    EXPECT_EQ(m_writer->added()[1].format, "PCM 22050Hz 16bit 1ch");
}

TEST_F(PackEdit, RemovedDataThatAnotherEntryUsesStays) {
    test::PackBuilder builder;
    builder.add("a.wav", m_a);
    // Three records: a.wav's data starts at 4 + 3 * 24.
    builder.addRecord("alias.wav", 76, static_cast<std::int32_t>(m_a.size()));
    builder.add("b.wav", m_b);
    builder.writeTo(m_pack);
    PackChanges changes;
    // Removing a.wav while alias.wav points at the same 84 bytes keeps those bytes for alias.
    changes.removals = {1};

    const Bytes result = rewrite(changes, m_pack);

    // Two records put the kept bytes at 52 and b right after them, at 52 + 84 = 136.
    EXPECT_EQ(entriesOf(result),
              (std::vector<Listed>{{"alias.wav", 52, m_a}, {"b.wav", 52 + 84, m_b}}));
    // dataKept tells that the removed entry's bytes stayed because another record still uses them.
    EXPECT_TRUE(m_writer->removed()[0].dataKept);
}

TEST_F(PackEdit, ARenameAloneChangesOnlyTheNameField) {
    test::PackBuilder builder;
    builder.add("a.wav", m_a);
    builder.add("b.wav", m_b);
    builder.writeTo(m_pack);
    // A rename that keeps every offset is expected to leave all other bytes of the pack as they
    // were.
    Bytes expected = builder.bytes();
    const std::string name = "\x83\x8C\x83\x8C\x83\x8C\x83\x8C.wav1234"; // レレレレ.wav1234
    // The name field starts 8 bytes into the record, after its offset and size; this name fills
    // all 16 of its bytes, so no NUL ends it.
    std::copy(name.begin(), name.end(), expected.begin() + directoryRecordPosition(2) + 8);
    PackChanges changes;
    changes.renamings = {{2, "レレレレ.wav1234"}};

    EXPECT_EQ(rewrite(changes, m_pack), expected);
}

TEST_F(PackEdit, ANewPackFromNoPackHoldsTheFilesAlignedAfterItsDirectory) {
    PackChanges changes;
    changes.additions = {{file("a.wav", m_a), ""}, {file("notes.txt", Bytes(5, 'x')), ""}};
    // With no old pack there is no alignment to keep, so the new pack takes 16 from the changes.
    changes.newPackAlignment = 16;
    // With anyData set, the five-byte text file is taken as an entry; the refusal cases, which
    // leave it unset, reject a file that isn't a wave.
    changes.anyData = true;

    const Bytes result = rewrite(changes, {});

    // The two-record directory ends at 52, rounded up to 64; a's 84 bytes end at 148, rounded up
    // to 160 = 64 + 96.
    EXPECT_EQ(entriesOf(result),
              (std::vector<Listed>{{"a.wav", 64, m_a}, {"notes.txt", 64 + 96, Bytes(5, 'x')}}));
    EXPECT_EQ(result.size(), 64 + 96 + 5);
    // The 12 bytes between the directory's end and the first entry are zero padding.
    EXPECT_EQ(Bytes(result.begin() + 52, result.begin() + 64), Bytes(12, 0));
}

// One refused plan: its case name, the changes given and the failure plan must return.
struct EditRefusal {
    const char* name;
    PackChanges changes;
    PackFailure failure;
};

void PrintTo(const EditRefusal& value, std::ostream* out) {
    *out << value.name;
}

class EditRefused : public PackEdit, public ::testing::WithParamInterface<EditRefusal> {};

TEST_P(EditRefused, BeforeAnythingIsWritten) {
    test::PackBuilder builder;
    builder.add("a.wav", m_a);
    builder.add("b.wav", m_b);
    builder.writeTo(m_pack);
    // Addition files are given relative to the test's folder in the cases and made absolute here.
    PackChanges changes = GetParam().changes;
    for (Addition& addition : changes.additions)
        addition.file = m_dir / addition.file;
    PackFailure expected = GetParam().failure;
    // Some failure kinds name no file; only a named one is made absolute.
    if (!expected.file.empty())
        expected.file = m_dir / expected.file;
    // The system's own code for a file that is not there, whichever system runs the test.
    if (expected.error)
        expected.error = localFileSystem().openForReading(expected.file).error;
    // Files that additions may name: one tagged TEXT rather than RIFF, and a real wave; gone.wav
    // is never made.
    file("text.wav", test::taggedData("TEXT", 40));
    file("new.wav", m_c);

    PackWriter writer(m_pack);
    EXPECT_EQ(writer.plan(changes), expected);
    // A refused plan writes nothing: only the old pack and the two prepared files are in the
    // folder.
    EXPECT_EQ(test::fileNamesIn(m_dir.path()),
              (std::set<std::string>{"new.wav", "sounds.fpk", "text.wav"}));
}

// Changes with only removals and renamings, each by its index in the old pack.
PackChanges removing(std::vector<std::int32_t> removals, std::vector<Renaming> renamings = {}) {
    PackChanges changes;
    changes.removals = std::move(removals);
    changes.renamings = std::move(renamings);
    return changes;
}

// One addition; an empty name keeps the file's own.
PackChanges adding(std::string file, std::string name = {}) {
    PackChanges changes;
    changes.additions = {{std::move(file), std::move(name)}};
    return changes;
}

// A NameTooLong failure for the file (empty for a rename) and entry (0 for an addition, which has
// no index yet), with count the name's length in bytes.
PackFailure tooLong(const fs::path& file, std::int32_t entry, std::int64_t count) {
    PackFailure failure{Kind::NameTooLong, file, {}, entry};
    failure.count = count;
    return failure;
}

// The pack has two entries, so index 3 names none; names longer than the 16-byte field, a
// character outside CP932 and an empty name are refused. NoSuchEntry names the pack file, while
// duplicate and name failures name none.
INSTANTIATE_TEST_SUITE_P(
    PackEdit, EditRefused,
    ::testing::Values(
        EditRefusal{"RemovedTwice", removing({2, 2}), {Kind::EntryGivenTwice, {}, {}, 2}},
        EditRefusal{
            "RemovedAndRenamed", removing({1}, {{1, "x.wav"}}), {Kind::EntryGivenTwice, {}, {}, 1}},
        EditRefusal{"RemovingNoEntry", removing({3}), {Kind::NoSuchEntry, "sounds.fpk", {}, 3}},
        EditRefusal{"RenamingNoEntry",
                    removing({}, {{3, "x.wav"}}),
                    {Kind::NoSuchEntry, "sounds.fpk", {}, 3}},
        EditRefusal{"RenameOf17Bytes", removing({}, {{1, "seventeen-bytes.w"}}),
                    tooLong({}, 1, 17)},
        EditRefusal{"RenameOf9DoubleByteCharacters", removing({}, {{1, "あいうえおかきくけ"}}),
                    tooLong({}, 1, 18)},
        EditRefusal{
            "RenameWithoutCp932", removing({}, {{1, "😀.wav"}}), {Kind::NameNotCp932, {}, {}, 1}},
        EditRefusal{"EmptyRename", removing({}, {{1, ""}}), {Kind::NameEmpty, {}, {}, 1}},
        EditRefusal{"AddedFileNameTooLong", adding("new.wav", "a-name-of-17b.wav"),
                    tooLong("new.wav", 0, 16 + 1)},
        EditRefusal{"AddedFileNotWave", adding("text.wav"), {Kind::ReplacementNotWave, "text.wav"}},
        EditRefusal{"AddedFileMissing",
                    adding("gone.wav"),
                    {Kind::ReplacementUnopenable, "gone.wav",
                     std::make_error_code(std::errc::no_such_file_or_directory)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackEdit, MovingTheDirectoryIsRefusedWhereDataLiesInsideIt) {
    test::PackBuilder builder;
    builder.add("a.wav", m_a);
    // A record at offset 4, 24 bytes long, covers record 1 of the directory itself.
    builder.addRecord("inside", 4, 24);
    builder.writeTo(m_pack);
    PackChanges changes;
    changes.removals = {1};

    // Removing an entry changes the directory's size and so moves the data behind it, which the
    // record inside the directory refuses.
    EXPECT_EQ(PackWriter(m_pack).plan(changes), (PackFailure{Kind::DataInsideDirectory, m_pack}));
    changes = {};
    changes.renamings = {{2, "named"}};
    // A rename alone keeps the directory's size and place, so the same pack plans without failure.
    EXPECT_EQ(PackWriter(m_pack).plan(changes), NoFailure);
}

} // namespace
} // namespace echorift
