/*
 * Runs the command-line tool's pack command in temporary folders and checks the packs it writes,
 * the report it prints and the runs it refuses. Random folders come from Generator, whose seed
 * fixes every name, size and byte, so each seed in the loops below always rebuilds the same case.
 * recordsOf reads a written pack's directory back, so tests can compare names, offsets and sizes.
 * The first two tests round-trip through extract: one starts from a generated folder and the other
 * from a hand-built pack with gaps. The PackRefusal cases check that a refused run leaves only the
 * files the test itself made.
 */
#include "CliProcess.h"
#include "pack/PackFormat.h"
#include "platform/TextCodec.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

/// A directory record as a pack lists it.
struct Record {
    std::string name;
    // Counted from the pack's first byte: the hand-built pack below copies each entry's data to
    // exactly this position.
    std::int32_t offset = 0;
    std::int32_t size = 0;
};

// Reads the entry count from the first four bytes, then records 1 to count in the pack's own
// order. A record whose size is zero or less ends the list early, so only records that have data
// are returned.
std::vector<Record> recordsOf(const Bytes& pack) {
    std::vector<Record> records;
    const std::int32_t count = readInt32LittleEndian(pack.data());
    for (std::int32_t i = 1; i <= count; ++i) {
        unsigned char raw[DirectoryRecordSize];
        std::copy_n(pack.begin() + directoryRecordPosition(i), sizeof raw, raw);
        const PackDirectoryEntry record = parseDirectoryEntry(raw);
        if (record.size <= 0)
            break;
        records.push_back({displayName(record).utf8, record.offset, record.size});
    }
    return records;
}

/// Random RIFF/WAVE files of random names and sizes.
class Generator {
public:
    // The same seed always yields the same sequence of names, sizes and bytes, which is why each
    // loop names its seed in SCOPED_TRACE.
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Both bounds are inclusive, so between(0, 11) can pick any of the twelve name pieces.
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    /// A name of at most 16 CP932 bytes that no earlier call gave.
    std::string name() {
        // Each piece carries its length in CP932 bytes, which is what the 16-byte limit counts,
        // not its UTF-8 length.
        static const std::vector<std::pair<std::string, int>> pieces{
            {"a", 1},  {"Z", 1},  {"0", 1},  {"_", 1},  {"-", 1},  {" ", 1},
            {"ド", 2}, {"レ", 2}, {"ミ", 2}, {"音", 2}, {"声", 2}, {"ｶ", 1}};
        for (;;) {
            std::string name;
            int bytes = 0;
            const int limit = between(1, 12);
            while (bytes < limit) {
                const auto& [piece, size] = pieces[static_cast<std::size_t>(between(0, 11))];
                name += piece;
                bytes += size;
            }
            name += ".wav";
            // Pieces are added until the count reaches a limit of 1 to 12, so the stem can
            // overshoot by one byte. With a limit of 12, eleven bytes plus a two-byte piece make
            // 13, and 13 + 4 for ".wav" exceeds 16, so the loop draws again. A name handed out
            // before is also redrawn, which keeps every name from one Generator distinct.
            if (bytes + 4 <= 16 && m_names.insert(name).second)
                return name;
        }
    }
    /// A RIFF/WAVE file of `size` bytes whose length field holds anything.
    Bytes wave(int size) {
        // The size must be at least 12, because the tags are written at offsets 0 and 8; the tests
        // draw sizes from 12 upward.
        Bytes bytes(static_cast<std::size_t>(size));
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(between(0, 255));
        // Only the two tags are fixed; bytes 4 to 7, the RIFF length field, keep their random
        // values.
        std::copy_n("RIFF", 4, bytes.begin());
        std::copy_n("WAVE", 4, bytes.begin() + 8);
        return bytes;
    }

private:
    std::mt19937 m_random;
    std::set<std::string> m_names;
};

class PackCommand : public ::testing::Test {
protected:
    // Prepends the command name and runs the tool with the temporary folder as its working
    // directory, so relative paths such as "voices" and "new.fpk" resolve inside it.
    CliResult pack(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "pack");
        return runCli(arguments, m_dir.path());
    }

    TempDir m_dir;
    // Initialised from m_dir, so it must stay declared after m_dir.
    fs::path m_folder = m_dir / "voices";
};

TEST_F(PackCommand, ExtractGivesBackEveryFileWithItsLengthFieldSetForGeneratedFolders) {
    // Each seed builds a fresh folder; removing the previous seed's voices and out keeps old files
    // from being packed or compared again.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator generate(seed);
        fs::remove_all(m_folder);
        fs::remove_all(m_dir / "out");
        fs::create_directories(m_folder);
        std::vector<std::pair<std::string, Bytes>> files;
        // Makes one to ten files of 12 to 5000 bytes each, with distinct names.
        for (int i = generate.between(1, 10); i > 0; --i)
            files.emplace_back(generate.name(), generate.wave(generate.between(12, 5000)));
        for (const auto& [name, bytes] : files)
            writeBytes(m_folder / fs::u8path(name), bytes);
        // A power of two from 1 to 4096.
        const std::string align = std::to_string(1 << generate.between(0, 12));

        const CliResult packed = pack({"voices", "-o", "new.fpk", "--align", align});
        ASSERT_EQ(packed.status, 0) << packed.err;
        ASSERT_EQ(runCli({"extract", "new.fpk", "-o", "out"}, m_dir.path()).status, 0);

        // The names are distinct, so sorting the pairs orders them by name alone. The pack is
        // expected to list its entries in this byte order of their UTF-8 names.
        std::sort(files.begin(), files.end());
        std::vector<std::string> listed;
        for (const Record& record : recordsOf(readFileBytes(m_dir / "new.fpk").value())) {
            listed.push_back(record.name);
            // Each entry must start at a multiple of the alignment that was asked for.
            EXPECT_EQ(record.offset % std::stoi(align), 0) << record.name;
        }
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) {
            names.push_back(name);
            // Compared with expectedOutput(bytes) rather than the written bytes, since, as the
            // test's name says, extract gives each file back with its length field set.
            EXPECT_EQ(readFileBytes(m_dir / "out" / fs::u8path(name)), expectedOutput(bytes))
                << name;
        }
        EXPECT_EQ(listed, names);
    }
}

TEST_F(PackCommand, AFolderThatExtractWroteGivesBackThePacksNamesSizesAndOrder) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator generate(seed);
        fs::remove_all(m_folder);
        // Entries in no order of their names, at offsets of one alignment with gaps between.
        const std::int32_t alignment = 1 << generate.between(0, 12);
        const int entries = generate.between(1, 8);
        std::vector<Record> records;
        std::vector<Bytes> data;
        // Data starts after the directory as this test lays it out: four bytes of count and 24 per
        // record, so 52 for two entries.
        std::int64_t at = 4 + 24 * entries;
        for (int i = 0; i < entries; ++i) {
            // Adds 0 to 3 alignments of gap, then rounds up to the next multiple. With alignment
            // 16, at 52 and a gap of one, this gives (52 + 16 + 15) / 16 * 16 = 80.
            at = (at + generate.between(0, 3) * alignment + alignment - 1) / alignment * alignment;
            data.push_back(generate.wave(generate.between(12, 3000)));
            // The names come out unsorted, so only the order list, not name order, can reproduce
            // the old order.
            records.push_back({generate.name(), static_cast<std::int32_t>(at),
                               static_cast<std::int32_t>(data.back().size())});
            at += static_cast<std::int64_t>(data.back().size());
        }
        // Gap bytes stay zero; the directory is copied over the front once every record has been
        // added.
        Bytes old(static_cast<std::size_t>(at), 0);
        PackBuilder directory;
        std::string order;
        for (int i = 0; i < entries; ++i) {
            const Record& record = records[static_cast<std::size_t>(i)];
            // The directory stores each name as CP932 bytes.
            directory.addRecord(encodeCp932(record.name).value(), record.offset, record.size);
            std::copy(data[static_cast<std::size_t>(i)].begin(),
                      data[static_cast<std::size_t>(i)].end(), old.begin() + record.offset);
            // The order list names the entries in record order, one per line.
            order += record.name + "\n";
        }
        const Bytes head = directory.bytes();
        std::copy(head.begin(), head.end(), old.begin());
        writeBytes(m_dir / "old.fpk", old);
        writeBytes(m_dir / "order.txt", order);
        // Extract writes the folder that pack then reads back.
        ASSERT_EQ(runCli({"extract", "old.fpk", "-o", "voices"}, m_dir.path()).status, 0);

        const CliResult packed = pack({"voices", "-o", "new.fpk", "--order", "order.txt", "--align",
                                       std::to_string(alignment)});

        ASSERT_EQ(packed.status, 0) << packed.err;
        // Only the count, the names and the sizes are compared in order; offsets are left
        // unchecked.
        const std::vector<Record> listed = recordsOf(readFileBytes(m_dir / "new.fpk").value());
        ASSERT_EQ(listed.size(), records.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].name, records[i].name);
            EXPECT_EQ(listed[i].size, records[i].size);
        }
    }
}

TEST_F(PackCommand, AnyTakesOtherFilesAndTheOrderListLeavesOutWhatItDoesNotName) {
    fs::create_directories(m_folder / "sub");
    writeBytes(m_folder / "b.wav", riffData(100));
    writeBytes(m_folder / "a.wav", riffData(60));
    writeBytes(m_folder / "notes.txt", std::string_view("notes"));
    // The order list mixes a CRLF and an LF line ending and leaves out a.wav.
    writeBytes(m_dir / "order.txt", std::string_view("notes.txt\r\nb.wav\n"));

    // --any admits the text file even though it is not RIFF/WAVE; the sub folder is still left
    // out.
    const CliResult result = pack({"voices", "-o", "new.fpk", "--any", "--order", "order.txt"});

    EXPECT_EQ(result.status, 0) << result.err;
    // 157 bytes is the 52-byte directory for two entries, plus notes.txt's 5 bytes and b.wav's
    // 100. So without --align no padding is added, even before b.wav at the odd offset 57.
    EXPECT_EQ(result.out, "ignored a.wav\nignored sub\nwrote new.fpk: 2 entries, 157 bytes\n");
    const Bytes made = readFileBytes(m_dir / "new.fpk").value();
    const std::vector<Record> records = recordsOf(made);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "notes.txt");
    // Directly after the two-record directory: 4 + 2 * 24.
    EXPECT_EQ(records[0].offset, 52);
    EXPECT_EQ(records[1].name, "b.wav");
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments; ///< After "pack voices -o new.fpk".
    int status;
    // Compared as a prefix of standard error, so a case can stop before a part the system words
    // itself, such as the reason after "(" in NoOrderList.
    std::string err;
};

// Lets gtest print a case by its name in failure reports.
void PrintTo(const RefusalCase& value, std::ostream* out) {
    *out << value.name;
}

class PackRefusal : public PackCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PackRefusal, NamesTheFileAndWritesNothing) {
    fs::create_directories(m_folder);
    // One valid RIFF/WAVE file, stored under a short name and under the 17-byte name
    // seventeen-bytes.w.
    const Bytes wave = riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)});
    writeBytes(m_folder / "a.wav", wave);
    writeBytes(m_folder / "seventeen-bytes.w", wave);
    writeBytes(m_folder / "notes.txt", std::string_view("notes"));
    // Order lists for the cases that name a.wav twice, and that name b.wav, which is not in the
    // folder.
    writeBytes(m_dir / "twice.txt", std::string_view("a.wav\na.wav\n"));
    writeBytes(m_dir / "missing.txt", std::string_view("a.wav\nb.wav\n"));
    std::vector<std::string> arguments{"voices", "-o", "new.fpk"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());

    const CliResult result = pack(arguments);

    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err.substr(0, GetParam().err.size()), GetParam().err) << result.err;
    // A refused run must leave neither the pack nor any other file behind: the test folder may
    // hold only what the test wrote.
    EXPECT_FALSE(fs::exists(m_dir / "new.fpk"));
    EXPECT_EQ(fileNamesIn(m_dir.path()),
              (std::set<std::string>{"missing.txt", "twice.txt", "voices"}));
}

// Status 1 marks refusals about files or the order list, and status 2 a bad --align, which accepts
// only powers of two up to 4096. The first case shows that a non-WAVE file and an over-long name
// are both reported in one run. The Japanese messages give an over-long name's byte count with the
// limit of 16, and a name that would equal a.wav's.
INSTANTIATE_TEST_SUITE_P(
    Pack, PackRefusal,
    ::testing::Values(
        RefusalCase{"NameTooLongAndNotWave",
                    {},
                    1,
                    "echorift-cli: voices/notes.txt: not a RIFF/WAVE file\n"
                    "echorift-cli: voices/seventeen-bytes.w: 名前が長すぎます (17 バイト、上限 "
                    "16)\n"},
        RefusalCase{"NameListedTwice",
                    {"--order", "twice.txt"},
                    1,
                    "echorift-cli: voices/a.wav: 名前が a.wav と同じになります\n"},
        RefusalCase{"NameListedButMissing",
                    {"--order", "missing.txt"},
                    1,
                    "echorift-cli: voices/b.wav: named in the order list, but not in the folder"},
        RefusalCase{"NoOrderList",
                    {"--order", "none.txt"},
                    1,
                    "echorift-cli: none.txt: the order list cannot be read ("},
        RefusalCase{"AlignNotAPowerOfTwo", {"--any", "--align", "24"}, 2, "--align: expected"},
        RefusalCase{"AlignTooLarge", {"--any", "--align", "8192"}, 2, "--align: expected"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift::test
