/*
 * Tests PackWriter replacing entries of an existing pack, and what it does when planning or
 * writing goes wrong. A writer is built on a pack path, optionally with a FaultyFileSystem. plan
 * checks the changes against the pack, and only after a plan that succeeded do writeTo or
 * writeInPlace produce a file, optionally reporting to a WriteProgress that can stop it. Layout
 * tests check that alignment, gaps and shared data carry over, and refusal tests that plan names
 * the cause and writes nothing. Failure and stop tests, each run over four kinds of edit, check
 * that pack, destination and folder stay as they were.
 */
#include "pack/PackWriter.h"
#include "pack/WaveInfo.h"
#include "support/FaultyFileSystem.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/PackFailurePrinter.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Kind = PackFailureKind;

/// What a plan or a write that succeeds returns.
const std::optional<PackFailure> NoFailure;

// A 16-bit PCM wave: a 44-byte header plus soundBytes of sound, so wave(60) is 104 bytes and
// wave(2956) 3000.
Bytes wave(std::size_t soundBytes, std::uint32_t rate = 22050, std::uint16_t channels = 1) {
    return test::riffOf(
        {test::formatChunk(WavePcm, channels, rate, 16), test::dataChunk(0, soundBytes)});
}

using test::writeBytes;

// Offsets 4, 28 and 52 hold the offsets of records 1, 2 and 3, and offset 8 the size of record 1.
std::int32_t int32At(const Bytes& bytes, std::size_t at) {
    return readInt32LittleEndian(bytes.data() + at);
}

/// A pack laid out by hand: the directory, then data wherever the test puts it.
class HandPack {
public:
    // The fill marks bytes that no entry uses, so a test can follow gaps into the new pack.
    explicit HandPack(std::size_t size, unsigned char fill = 0xEE) : m_bytes(size, fill) {}

    void record(std::int32_t offset, std::int32_t size, const std::string& name) {
        m_directory.addRecord(name, offset, size);
    }
    // Data may go anywhere, but it has to fit inside the size given to the constructor.
    void put(std::size_t at, const Bytes& data) {
        std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<long>(at));
    }
    Bytes bytes() const {
        Bytes all = m_bytes;
        const Bytes directory = m_directory.bytes();
        // The directory is laid over the start of the fill, so it overwrites any data put there.
        std::copy(directory.begin(), directory.end(), all.begin());
        return all;
    }

private:
    test::PackBuilder m_directory;
    Bytes m_bytes;
};

class PackWriterTest : public ::testing::Test {
protected:
    /// Plans and writes `replacements` of the pack into a new file; returns its bytes.
    Bytes rewrite(const std::vector<Replacement>& replacements) {
        // Each rewrite uses a new writer; m_replaced keeps its report after the writer is gone.
        PackWriter writer(m_pack);
        EXPECT_EQ(writer.plan(replacements), NoFailure);
        EXPECT_EQ(writer.writeTo(m_new), NoFailure);
        m_replaced = writer.replaced();
        // If no new file was written, the empty bytes make the checks that follow fail.
        return test::readFileBytes(m_new).value_or(Bytes{});
    }

    fs::path file(const std::string& name, const Bytes& bytes) {
        writeBytes(m_dir / name, bytes);
        return m_dir / name;
    }

    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
    fs::path m_new = m_dir / "new.fpk";
    std::vector<ReplacedEntry> m_replaced;
};

TEST_F(PackWriterTest, KeepsTheOffsetsAlignmentWithZeroPaddingAndTheGapsBeforeTheirNeighbours) {
    // Records at 2048, 4096 and 6144 keep a 2048 alignment, and 0xEE gaps lie between entries: a
    // ends at 2148 and b at 4196.
    HandPack pack(6144 + 300);
    pack.record(2048, 100, "a.wav");
    pack.record(4096, 100, "b.wav");
    pack.record(6144, 300, "c.wav");
    pack.put(2048, wave(56));
    pack.put(4096, wave(56, 44100));
    pack.put(6144, wave(256));
    writeBytes(m_pack, pack.bytes());
    const Bytes old = pack.bytes();
    const Bytes bigger = wave(2956);

    // The 3000-byte replacement is 2900 bytes longer than a's 100.
    const Bytes result = rewrite({{1, file("bigger.wav", bigger)}});

    // 2900 more bytes move what follows by two blocks of 2048.
    ASSERT_EQ(result.size(), old.size() + 4096);
    // a keeps its offset and grows to 3000 bytes; b and c move by 4096.
    EXPECT_EQ(int32At(result, 4), 2048);
    EXPECT_EQ(int32At(result, 8), 3000);
    EXPECT_EQ(int32At(result, 28), 4096 + 4096);
    EXPECT_EQ(int32At(result, 52), 6144 + 4096);
    EXPECT_EQ(Bytes(result.begin() + 2048, result.begin() + 5048), bigger);
    // Zeros fill up to the old entry's gap, which stays just before the next entry.
    EXPECT_EQ(Bytes(result.begin() + 5048, result.begin() + 6244), Bytes(1196, 0));
    // Old a ended at 2148, so its 1948-byte gap now runs from 6244 to 8192, where b starts, and
    // all that follows is copied unchanged.
    EXPECT_EQ(Bytes(result.begin() + 6244, result.end()), Bytes(old.begin() + 2148, old.end()));
}

TEST_F(PackWriterTest, SharedDataStaysSharedByTheEntriesThatKeepIt) {
    test::PackBuilder builder;
    // Three records: a.wav's data starts at 4 + 3 * 24.
    const std::int32_t shared = 76;
    // b.wav's record covers exactly a.wav's 104 bytes at 76; c's data follows at 180.
    builder.add("a.wav", wave(60));
    builder.addRecord("b.wav", shared, 104);
    builder.add("c.wav", wave(20));
    writeBytes(m_pack, builder.bytes());
    const Bytes old = builder.bytes();
    const Bytes bigger = wave(100);

    // Only a is replaced and b still needs the shared bytes, so they stay at 76 and a's new 144
    // bytes go after them, at 180.
    const Bytes one = rewrite({{1, file("one.wav", bigger)}});
    // b.wav keeps the bytes where they were; a.wav's new ones come after them.
    EXPECT_EQ(int32At(one, 28), shared);
    EXPECT_EQ(Bytes(one.begin() + shared, one.begin() + shared + 104),
              Bytes(old.begin() + shared, old.begin() + shared + 104));
    EXPECT_EQ(int32At(one, 4), shared + 104);
    EXPECT_EQ(Bytes(one.begin() + shared + 104, one.begin() + shared + 104 + 144), bigger);
    // c moves from 180 to 324, by the 144 bytes added.
    EXPECT_EQ(int32At(one, 52), shared + 104 + 144);
    EXPECT_EQ(one.size(), old.size() + 144);

    const Bytes smaller = wave(10);
    // Replacing both frees the shared bytes: a's 144 go at 76 and b's 54 at 220.
    const Bytes both = rewrite({{1, file("one.wav", bigger)}, {2, file("two.wav", smaller)}});
    EXPECT_EQ(int32At(both, 4), shared);
    EXPECT_EQ(int32At(both, 28), shared + 144);
    EXPECT_EQ(Bytes(both.begin() + shared + 144, both.begin() + shared + 144 + 54), smaller);
    // Two bytes of padding keep c.wav on the 4-byte alignment that every offset had.
    EXPECT_EQ(int32At(both, 52), shared + 144 + 54 + 2);
    // The 104 shared bytes are dropped, and 144 + 54 + 2 take their place.
    EXPECT_EQ(both.size(), old.size() - 104 + 144 + 54 + 2);
}

TEST_F(PackWriterTest, TellsEachReplacementsSizesAndFormatsAndWarnsOfAFormatChange) {
    test::PackBuilder builder;
    builder.add("a.wav", wave(60));
    builder.add("b.wav", wave(60));
    writeBytes(m_pack, builder.bytes());

    // The first replacement changes rate and channel count; the second keeps entry b's format.
    rewrite({{1, file("stereo.wav", wave(80, 44100, 2))}, {2, file("same.wav", wave(20))}});

    ASSERT_EQ(m_replaced.size(), 2u);
    EXPECT_EQ(m_replaced[0].name, "a.wav");
    // wave(60) is 104 bytes and wave(80, 44100, 2) is 124.
    EXPECT_EQ(m_replaced[0].oldSize, 104);
    EXPECT_EQ(m_replaced[0].newSize, 124);
    EXPECT_EQ(m_replaced[0].oldFormat, "PCM 22050Hz 16bit 1ch");
    EXPECT_EQ(m_replaced[0].newFormat, "PCM 44100Hz 16bit 2ch");
    EXPECT_EQ(m_replaced[0].warnings, std::vector<std::string>{"format differs: entry PCM 22050Hz "
                                                               "16bit 1ch, file PCM 44100Hz 16bit "
                                                               "2ch"});
    EXPECT_FALSE(m_replaced[0].unchanged);
    // b's replacement keeps the format, so it brings no warning.
    EXPECT_TRUE(m_replaced[1].warnings.empty());
}

TEST_F(PackWriterTest, AFileThatIsTheEntryAsExtractedKeepsTheEntrysOwnBytes) {
    test::PackBuilder builder;
    Bytes data = wave(60);
    // Writes 12345 into the RIFF length field at byte 4, which no longer matches the 96 bytes
    // behind it.
    writeInt32LittleEndian(12345, data.data() + 4);
    builder.add("a.wav", data);
    writeBytes(m_pack, builder.bytes());

    const Bytes result = rewrite({{1, file("a.wav", test::expectedOutput(data))}});

    // The result is the old pack exactly, 12345 included, so the entry's own bytes are kept and
    // not the file's.
    EXPECT_EQ(result, builder.bytes());
    ASSERT_EQ(m_replaced.size(), 1u);
    EXPECT_TRUE(m_replaced[0].unchanged);
}

struct RefusalCase {
    const char* name;
    // Builds the pack's bytes afresh for each case.
    std::function<Bytes()> pack;
    /// The replacement file's bytes; nothing for a file that is not there.
    std::optional<Bytes> replacement;
    std::int32_t index;
    Kind kind;
    bool aboutReplacement; ///< The failure names the replacement file; otherwise the pack.
    // The entry and other entry the failure must name; 0 for none.
    std::int32_t entry = 0;
    std::int32_t otherEntry = 0;
};

void PrintTo(const RefusalCase& value, std::ostream* out) {
    *out << value.name;
}

class RefusesBeforeWriting : public PackWriterTest,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusesBeforeWriting, NamesTheCauseAndItsFileAndWritesNothing) {
    const RefusalCase& param = GetParam();
    writeBytes(m_pack, param.pack());
    const std::set<std::string> before = test::fileNamesIn(m_dir.path());
    fs::path replacement = m_dir / "edited.wav";
    // When replacement is absent the file is never made, so opening it fails.
    if (param.replacement)
        writeBytes(replacement, *param.replacement);

    PackWriter writer(m_pack);
    const std::optional<PackFailure> failure = writer.plan({{param.index, replacement}});

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, param.kind);
    EXPECT_EQ(failure->file, param.aboutReplacement ? replacement : m_pack);
    EXPECT_EQ(failure->entry, param.entry);
    EXPECT_EQ(failure->otherEntry, param.otherEntry);
    // Only a file that is not there has a reason of the system's.
    EXPECT_EQ(static_cast<bool>(failure->error), !param.replacement);
    // A failed plan leaves nothing to write, so writeTo refuses and makes no file.
    EXPECT_EQ(writer.writeTo(m_new)->kind, Kind::NothingPlanned);
    EXPECT_FALSE(fs::exists(m_new));
    // Only the replacement file, when one was written, is new in the folder.
    EXPECT_EQ(test::fileNamesIn(m_dir.path()).size(), before.size() + (param.replacement ? 1 : 0));
}

// Two 104-byte entries at 52 and 156, a 260-byte pack.
Bytes twoEntries() {
    test::PackBuilder builder;
    builder.add("a.wav", wave(60));
    builder.add("b.wav", wave(60));
    return builder.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    PackWriter, RefusesBeforeWriting,
    ::testing::Values(
        RefusalCase{"EmptyFile", twoEntries, Bytes{}, 1, Kind::ReplacementEmpty, true},
        RefusalCase{"NotRiff", twoEntries, test::taggedData("OggS", 60), 1,
                    Kind::ReplacementNotWave, true},
        RefusalCase{"RiffButNotWave", twoEntries, test::riffOf({}, "AVI "), 1,
                    Kind::ReplacementNotWave, true},
        RefusalCase{"ShorterThanAWaveHeader", twoEntries, Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, 1,
                    Kind::ReplacementNotWave, true},
        RefusalCase{"MissingFile", twoEntries, std::nullopt, 1, Kind::ReplacementUnopenable, true},
        RefusalCase{"NoSuchEntry", twoEntries, wave(10), 3, Kind::NoSuchEntry, false, 3},
        RefusalCase{"EntryAfterTheTerminator",
                    [] {
                        test::PackBuilder builder;
                        builder.add("a.wav", wave(60));
                        builder.addRecord("end", 0, 0);
                        builder.add("b.wav", wave(60));
                        return builder.bytes();
                    },
                    wave(10), 3, Kind::NoSuchEntry, false, 3},
        RefusalCase{"PartlySharedData",
                    [] {
                        test::PackBuilder builder;
                        builder.add("a.wav", wave(60));
                        // b's 40 bytes start 8 bytes into a's 104 at 52, sharing only part of
                        // them, so replacing a is refused naming entries 2 and 1.
                        builder.addRecord("b.wav", 52 + 8, 40);
                        return builder.bytes();
                    },
                    wave(10), 1, Kind::EntrySharesPart, false, 2, 1},
        RefusalCase{"DataInsideTheDirectory",
                    [] {
                        test::PackBuilder builder;
                        builder.add("a.wav", wave(60));
                        // A record covering bytes 0 to 16: the count and part of record 1.
                        builder.addRecord("dir", 0, 16);
                        return builder.bytes();
                    },
                    wave(10), 1, Kind::DataInsideDirectory, false},
        RefusalCase{"RecordOutsideThePack",
                    [] {
                        test::PackBuilder builder;
                        builder.add("a.wav", wave(60));
                        // Offset 1000 lies past the 260-byte pack.
                        builder.addRecord("b.wav", 1000, 16);
                        return builder.bytes();
                    },
                    wave(10), 1, Kind::EntryOutsidePack, false, 2},
        RefusalCase{"TooShortForAPack",
                    [] {
                        // Two bytes can't hold the four-byte count.
                        return Bytes{1, 0};
                    },
                    wave(10), 1, Kind::PackTooShort, false},
        RefusalCase{"DirectoryPastTheEnd",
                    [] {
                        // Three records promised, one there: the second would end past the end.
                        test::PackBuilder builder;
                        builder.addRecord("a.wav", 28, 4);
                        builder.count(3);
                        Bytes bytes = builder.bytes();
                        // Record 1 lies at 4 to 28 and a's four bytes at 28 to 32; record 2 would
                        // need 28 to 52.
                        bytes.resize(32, 0);
                        return bytes;
                    },
                    wave(10), 1, Kind::DirectoryCut, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackWriterTest, AnEntryGivenTwiceIsRefusedByItsNumber) {
    writeBytes(m_pack, twoEntries());
    const fs::path one = file("one.wav", wave(10));

    // The same entry twice is refused by number, naming no file.
    const std::optional<PackFailure> failure = PackWriter(m_pack).plan({{2, one}, {2, one}});

    EXPECT_EQ(failure, (PackFailure{Kind::EntryGivenTwice, {}, {}, 2}));
}

TEST_F(PackWriterTest, EntriesThatOverlapInPartAreRefusedByTheirNumbers) {
    test::PackBuilder builder;
    builder.add("a.wav", wave(60));
    // b at 60 to 150 lies inside a at 52 to 156; with both replaced the failure is an overlap of
    // entries 1 and 2, not the partly-shared refusal of replacing a alone.
    builder.addRecord("b.wav", 52 + 8, 90);
    writeBytes(m_pack, builder.bytes());
    const fs::path one = file("one.wav", wave(10));

    const std::optional<PackFailure> failure = PackWriter(m_pack).plan({{1, one}, {2, one}});

    EXPECT_EQ(failure, (PackFailure{Kind::EntriesOverlap, m_pack, {}, 1, 2}));
}

TEST_F(PackWriterTest, APackThatCannotBeOpenedGivesTheSystemsReason) {
    const std::optional<PackFailure> failure =
        PackWriter(m_dir / "missing.fpk").plan({{1, file("one.wav", wave(10))}});

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::PackUnopenable);
    EXPECT_EQ(failure->file, m_dir / "missing.fpk");
    // error holds the system's reason for the failed open.
    EXPECT_TRUE(failure->error);
}

TEST_F(PackWriterTest, AReadErrorWhilePlanningIsNoChangeOfThePack) {
    writeBytes(m_pack, twoEntries());
    test::FaultyFileSystem fileSystem;
    fileSystem.unreadableAt = 10; // inside the directory

    const std::optional<PackFailure> failure =
        PackWriter(m_pack, fileSystem).plan({{1, file("one.wav", wave(10))}});

    // The read failure is reported as PackUnreadable with the file system's io_error, not as a
    // malformed pack.
    EXPECT_EQ(failure, (PackFailure{Kind::PackUnreadable, m_pack,
                                    std::make_error_code(std::errc::io_error)}));
}

TEST_F(PackWriterTest, RefusesAPackThatWouldNeedAnOffsetBeyondTheLargestValue) {
    // Sparse: the file system stores little more than the directory and the two entries.
    test::PackBuilder directory;
    directory.addRecord("a.wav", 52, 104);
    // b ends at 0x7FFFFF68, 151 bytes below the largest int32 offset, 0x7FFFFFFF.
    directory.addRecord("b.wav", 0x7FFFFF00, 104);
    writeBytes(m_pack, directory.bytes());
    // Growing the file to b's end leaves the space between unwritten; the loop below then writes
    // the two entries' data.
    fs::resize_file(m_pack, 0x7FFFFF00 + 104);
    {
        std::fstream patch(m_pack, std::ios::binary | std::ios::in | std::ios::out);
        const Bytes data = wave(60);
        for (const std::streamoff at : {std::streamoff{52}, std::streamoff{0x7FFFFF00}}) {
            patch.seekp(at);
            patch.write(reinterpret_cast<const char*>(data.data()), 104);
        }
    }
    PackWriter writer(m_pack);

    // wave(60, 8000) is 104 bytes like a, so nothing moves and the plan succeeds.
    EXPECT_EQ(writer.plan({{1, file("same.wav", wave(60, 8000))}}), NoFailure);
    // wave(1000) is 1044 bytes, 940 more, which would push b's offset past 0x7FFFFFFF.
    EXPECT_EQ(writer.plan({{1, file("longer.wav", wave(1000))}}),
              (PackFailure{Kind::OffsetTooLarge, m_pack}));
    // The failed second plan drops the first, so nothing is left to write.
    EXPECT_EQ(writer.writeTo(m_new)->kind, Kind::NothingPlanned);
    EXPECT_FALSE(fs::exists(m_new));
}

TEST_F(PackWriterTest, RefusesAReplacementLargerThanAnEntryCanBe) {
    writeBytes(m_pack, twoEntries());
    const fs::path huge = file("huge.wav", wave(60));
    // 0x80000000 bytes is one more than the largest int32 size.
    fs::resize_file(huge, std::uintmax_t{0x80000000});

    EXPECT_EQ(PackWriter(m_pack).plan({{1, huge}}), (PackFailure{Kind::ReplacementTooLarge, huge}));
}

/// A failure while writing, and what it must leave as it was.
struct FailureCase {
    const char* name;
    // new.fpk already holds three bytes before the write.
    bool destinationExists;
    // Writes with writeInPlace over the pack rather than with writeTo into new.fpk.
    bool inPlace;
    /// Makes the fault, after planning and before writing.
    std::function<void(test::FaultyFileSystem&, const fs::path& pack, const fs::path& dest)> fault;
    Kind kind;
    /// The name of the file the failure concerns; empty for the destination's folder.
    const char* file;
    /// The system's reason, the empty code for none; nothing for one that only the system
    /// knows.
    std::optional<std::error_code> error;
};

void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

/// An edit of the two-entry pack that the failure meets; each writes the file edited.wav.
struct EditCase {
    const char* name;
    std::function<PackChanges(const fs::path& edited)> changes;
};

// Each edit writes edited.wav into the pack: by replacing entry 2, by adding it, or with a removal
// or a rename alongside.
const EditCase Edits[] = {
    {"Replacing",
     [](const fs::path& edited) {
         PackChanges changes;
         changes.replacements = {{2, edited}};
         return changes;
     }},
    {"Adding",
     [](const fs::path& edited) {
         PackChanges changes;
         changes.additions = {{edited, ""}};
         return changes;
     }},
    {"RemovingAndAdding",
     [](const fs::path& edited) {
         PackChanges changes;
         changes.removals = {2};
         changes.additions = {{edited, ""}};
         return changes;
     }},
    {"RenamingAndReplacing",
     [](const fs::path& edited) {
         PackChanges changes;
         changes.replacements = {{2, edited}};
         changes.renamings = {{1, "ド.wav"}};
         return changes;
     }},
};

class FailureLeavesEverythingAsItWas
    : public PackWriterTest,
      public ::testing::WithParamInterface<std::tuple<FailureCase, EditCase>> {};

TEST_P(FailureLeavesEverythingAsItWas, PackAndDestination) {
    const FailureCase& param = std::get<0>(GetParam());
    writeBytes(m_pack, twoEntries());
    const Bytes oldDestination{'o', 'l', 'd'};
    if (param.destinationExists)
        writeBytes(m_new, oldDestination);
    // A 5044-byte replacement, more than the 3000 bytes of space diskFull leaves.
    const fs::path replacement = file("edited.wav", wave(5000));
    const fs::path destination = param.inPlace ? m_pack : m_new;
    test::FaultyFileSystem fileSystem;
    PackWriter writer(m_pack, fileSystem);
    ASSERT_EQ(writer.plan(std::get<1>(GetParam()).changes(replacement)), NoFailure);
    // The fault comes after a plan that succeeded, so it is the write that must meet it.
    param.fault(fileSystem, m_pack, destination);
    const Bytes packBefore = test::readFileBytes(m_pack).value();
    const std::set<std::string> namesBefore = test::fileNamesIn(m_dir.path());

    const std::optional<PackFailure> failure =
        param.inPlace ? writer.writeInPlace() : writer.writeTo(m_new);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, param.kind);
    // An empty name in the case stands for the destination's folder.
    if (*param.file == '\0') {
        EXPECT_EQ(failure->file, m_dir.path());
    } else {
        EXPECT_EQ(failure->file.filename(), fs::path(param.file));
    }
    if (param.error) {
        EXPECT_EQ(failure->error, *param.error) << failure->error.message();
    } else {
        EXPECT_TRUE(failure->error);
    }
    // Neither the pack nor an old destination may change, and no file may be left behind.
    EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
    if (param.destinationExists && !param.inPlace) {
        EXPECT_EQ(test::readFileBytes(m_new), oldDestination);
    }
    EXPECT_EQ(test::fileNamesIn(m_dir.path()), namesBefore);
    std::error_code ignored;
    // Gives write permission back after the read-only cases so the folder can be cleared; errors
    // for files that are not there are ignored.
    for (const fs::path& path : {m_pack, m_new})
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
}

void diskFull(test::FaultyFileSystem& fileSystem, const fs::path&, const fs::path&) {
    // 3000 bytes is less than the new pack needs.
    fileSystem.spaceLeft = 3000;
}

std::error_code noSpace() {
    return std::make_error_code(std::errc::no_space_on_device);
}

std::error_code ioError() {
    return std::make_error_code(std::errc::io_error);
}

INSTANTIATE_TEST_SUITE_P(
    PackWriter, FailureLeavesEverythingAsItWas,
    ::testing::Combine(
        ::testing::Values(
            FailureCase{"DiskFullForANewFile", false, false, diskFull, Kind::Unwritten, "new.fpk",
                        noSpace()},
            FailureCase{"DiskFullOverAnOldFile", true, false, diskFull, Kind::Unwritten, "new.fpk",
                        noSpace()},
            FailureCase{"DiskFullInPlace", false, true, diskFull, Kind::Unwritten, "sounds.fpk",
                        noSpace()},
            FailureCase{"NoNewFileInTheFolder", false, false,
                        [](test::FaultyFileSystem& fileSystem, const fs::path&, const fs::path&) {
                            // With file creation failing, the failure names the destination's
                            // folder.
                            fileSystem.failCreate = 1;
                        },
                        Kind::FolderUnwritable, "",
                        std::make_error_code(std::errc::permission_denied)},
            FailureCase{"NamingFails", false, false,
                        [](test::FaultyFileSystem& fileSystem, const fs::path&, const fs::path&) {
                            // The same placing fault gives NotPlaced when no new.fpk is there, and
                            // DestinationNotReplaceable when an old one is.
                            fileSystem.failPlace = 1;
                        },
                        Kind::NotPlaced, "new.fpk", ioError()},
            FailureCase{"PlacingFails", true, false,
                        [](test::FaultyFileSystem& fileSystem, const fs::path&, const fs::path&) {
                            fileSystem.failPlace = 1;
                        },
                        Kind::DestinationNotReplaceable, "new.fpk", ioError()},
            FailureCase{"ReadOnlyDestination", true, false,
                        [](test::FaultyFileSystem&, const fs::path&, const fs::path& destination) {
                            fs::permissions(destination, fs::perms::owner_read);
                        },
                        Kind::DestinationReadOnly, "new.fpk", refusalError(Refusal::ReadOnly)},
            FailureCase{"ReadOnlyPackInPlace", false, true,
                        [](test::FaultyFileSystem&, const fs::path& pack, const fs::path&) {
                            fs::permissions(pack, fs::perms::owner_read);
                        },
                        Kind::DestinationReadOnly, "sounds.fpk", refusalError(Refusal::ReadOnly)},
            FailureCase{"DestinationIsAFolder", false, false,
                        [](test::FaultyFileSystem&, const fs::path&, const fs::path& destination) {
                            fs::create_directory(destination);
                        },
                        Kind::DestinationIsFolder, "new.fpk", refusalError(Refusal::IsFolder)},
            FailureCase{
                "DestinationIsThePack", false, false,
                [](test::FaultyFileSystem&, const fs::path& pack, const fs::path& destination) {
                    // A hard link makes new.fpk the pack's own file under another name.
                    fs::create_hard_link(pack, destination);
                },
                Kind::DestinationIsThePack, "new.fpk", std::error_code()},
            FailureCase{"PackGrewMeanwhile", true, false,
                        [](test::FaultyFileSystem&, const fs::path& pack, const fs::path&) {
                            // Four bytes appended after the plan make the pack differ from what
                            // was planned.
                            std::ofstream(pack, std::ios::binary | std::ios::app) << "more";
                        },
                        Kind::PackChanged, "sounds.fpk", std::error_code()},
            FailureCase{"PackDirectoryChangedMeanwhile", false, true,
                        [](test::FaultyFileSystem&, const fs::path& pack, const fs::path&) {
                            std::fstream file(pack,
                                              std::ios::binary | std::ios::in | std::ios::out);
                            // Byte 8 is the size field of record 1.
                            file.seekp(8);
                            file.put('\x7F');
                        },
                        Kind::PackChanged, "sounds.fpk", std::error_code()},
            // A read error is told as one, with its reason: the pack did not change.
            FailureCase{"PackUnreadableMeanwhile", true, false,
                        [](test::FaultyFileSystem& fileSystem, const fs::path&, const fs::path&) {
                            // Byte 100 lies inside entry a's data, which runs from 52 to 156.
                            fileSystem.unreadableAt = 100;
                        },
                        Kind::PackUnreadable, "sounds.fpk", ioError()},
            FailureCase{"ReplacementChangedMeanwhile", false, false,
                        [](test::FaultyFileSystem&, const fs::path& pack, const fs::path&) {
                            // 6044 bytes, no longer the 5044 that were planned.
                            writeBytes(pack.parent_path() / "edited.wav", wave(6000));
                        },
                        Kind::ReplacementChanged, "edited.wav", std::error_code()},
            FailureCase{"ReplacementGoneMeanwhile", false, false,
                        [](test::FaultyFileSystem&, const fs::path& pack, const fs::path&) {
                            // The system's reason for the missing replacement varies, so the case
                            // expects only that some error is set.
                            fs::rename(pack.parent_path() / "edited.wav",
                                       pack.parent_path() / "moved.wav");
                        },
                        Kind::ReplacementUnopenable, "edited.wav", std::nullopt}),
        ::testing::ValuesIn(Edits)),
    [](const auto& info) {
        // Test names join the failure case and the edit, as in DiskFullForANewFile_Adding.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(PackWriterTest, InPlaceReplacesThePackOnlyOnceComplete) {
    writeBytes(m_pack, twoEntries());
    const fs::path replacement = file("edited.wav", wave(500));
    PackWriter toNew(m_pack);
    ASSERT_EQ(toNew.plan({{2, replacement}}), NoFailure);
    ASSERT_EQ(toNew.writeTo(m_new), NoFailure);

    PackWriter inPlace(m_pack);
    ASSERT_EQ(inPlace.plan({{2, replacement}}), NoFailure);
    EXPECT_EQ(inPlace.writeInPlace(), NoFailure);

    // Writing in place gives the same bytes as writeTo from the same plan.
    EXPECT_EQ(test::readFileBytes(m_pack), test::readFileBytes(m_new));
    // No temporary file is left beside the pack.
    EXPECT_EQ(test::fileNamesIn(m_dir.path()),
              (std::set<std::string>{"edited.wav", "new.fpk", "sounds.fpk"}));
}

/// Hears a write on a clock that moves 5 ms a step, and stops it at a given report.
class StoppingProgress final : public WriteProgress {
public:
    explicit StoppingProgress(std::size_t stopAt = 0) : m_stopAt(stopAt) {}
    // Returns false on the m_stopAt-th report; with 0 it never stops, since reports holds at least
    // one entry when compared.
    bool carryOn(std::int64_t written, std::int64_t total) override {
        reports.push_back(written);
        totals.insert(total);
        return reports.size() != m_stopAt;
    }
    // Each call moves the clock 5 ms, so time passes only as often as the writer asks.
    std::chrono::steady_clock::time_point now() override {
        m_time += std::chrono::milliseconds(5);
        return m_time;
    }

    std::vector<std::int64_t> reports;
    std::set<std::int64_t> totals;

private:
    std::size_t m_stopAt;
    std::chrono::steady_clock::time_point m_time;
};

TEST_F(PackWriterTest, AHeardWriteReportsEveryStepUpToTheNewSizeAndWritesTheSameBytes) {
    writeBytes(m_pack, twoEntries());
    // Three MiB plus 44 bytes, large enough for several reports.
    const fs::path replacement = file("edited.wav", wave(3u << 20));
    // Written without progress, as the bytes the heard write must match.
    const Bytes unheard = rewrite({{2, replacement}});
    PackWriter writer(m_pack);
    ASSERT_EQ(writer.plan({{2, replacement}}), NoFailure);
    StoppingProgress progress;

    EXPECT_EQ(writer.writeTo(m_dir / "heard.fpk", &progress), NoFailure);

    EXPECT_EQ(test::readFileBytes(m_dir / "heard.fpk"), unheard);
    // Every report gives the same total, the planned newSize.
    EXPECT_EQ(progress.totals, std::set<std::int64_t>{writer.newSize()});
    // The 3 MiB file goes in steps of 1 MiB, each too slow to be doubled.
    EXPECT_GE(progress.reports.size(), 4u);
    EXPECT_TRUE(std::is_sorted(progress.reports.begin(), progress.reports.end()));
    EXPECT_EQ(progress.reports.back(), writer.newSize());
    // A write that ran to its end is not counted as stopped.
    EXPECT_FALSE(writer.stopped());
}

struct StopCase {
    const char* name;
    std::size_t stopAt; ///< The report that stops the write, from 1.
    bool inPlace;
};

void PrintTo(const StopCase& value, std::ostream* out) {
    *out << value.name;
}

class StoppedWriteLeavesNothing
    : public PackWriterTest,
      public ::testing::WithParamInterface<std::tuple<StopCase, EditCase>> {};

TEST_P(StoppedWriteLeavesNothing, NoFileAndThePackAsItWas) {
    writeBytes(m_pack, twoEntries());
    const fs::path replacement = file("edited.wav", wave(3u << 20));
    const Bytes packBefore = test::readFileBytes(m_pack).value();
    const std::set<std::string> namesBefore = test::fileNamesIn(m_dir.path());
    PackWriter writer(m_pack);
    ASSERT_EQ(writer.plan(std::get<1>(GetParam()).changes(replacement)), NoFailure);
    const StopCase& stop = std::get<0>(GetParam());
    // Report 1 falls in the directory, report 4 within the 3 MiB replacement.
    StoppingProgress progress(stop.stopAt);

    const std::optional<PackFailure> failure =
        stop.inPlace ? writer.writeInPlace(&progress) : writer.writeTo(m_new, &progress);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::Stopped);
    EXPECT_TRUE(writer.stopped());
    // No report comes after the one that stopped the write.
    EXPECT_EQ(progress.reports.size(), stop.stopAt);
    EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
    // The stopped write leaves no file behind, whether to new.fpk or in place.
    EXPECT_EQ(test::fileNamesIn(m_dir.path()), namesBefore);
}

// Three stop points run over the four edits, twelve cases in all.
INSTANTIATE_TEST_SUITE_P(
    PackWriter, StoppedWriteLeavesNothing,
    ::testing::Combine(::testing::Values(StopCase{"InTheDirectory", 1, false},
                                         StopCase{"WithinTheNewData", 4, false},
                                         StopCase{"InPlaceWithinTheNewData", 4, true}),
                       ::testing::ValuesIn(Edits)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
} // namespace echorift
