#include "CliProcess.h"
#include "platform/SystemReason.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <sys/wait.h>

namespace echorift::test {
namespace {

/// Every kind of record: a WAV file, a name with a control character, an entry too short for a
/// prefix, an offset past the end, and the record that ends the directory before its count.
class ListCommand : public ::testing::Test {
protected:
    void SetUp() override {
        PackBuilder builder;
        // 100 bytes: 56 of them sound at 8000 bytes a second.
        builder.add("a.wav", riffOf({formatChunk(1, 1, 8000, 8), dataChunk(56, 56)}));
        // The name holds an ESC character, so every output shows it escaped and the listing
        // refuses it as an output name.
        builder.add("x\x1b[2Jy", taggedData("TEXT", 20));
        builder.add("short", riffData(4));
        // Offset 1000000 lies past the end of the pack, so its riff column reads unreadable, and
        // null in JSON.
        builder.addRecord("far.wav", 1000000, 100);
        builder.addRecord("end", 0, 0);
        // The directory claims six records, so entryCount is 6 even though the zero-size fifth
        // record ends the listing.
        builder.count(6);
        builder.writeTo(m_pack);
    }

    TempDir m_dir;
    std::filesystem::path m_pack = m_dir / "pack.fpk";
};

TEST_F(ListCommand, TextShowsEveryRecordUpToTheEnd) {
    const CliResult result = runCli({"list", m_pack.string()}, m_dir.path());
    // Offsets follow from the layout: a 4-byte header and five 24-byte records end at 124, so
    // a.wav starts at 124, the escaped entry at 124 + 100 = 224 and short at 244. Its length is 56
    // / 8000 = 0.007 s.
    EXPECT_EQ(result.out,
              "index      offset        size  riff        format                         length  "
              "name -> output\n"
              "    1         124         100  yes         PCM 8000Hz 8bit 1ch            0.007s  "
              "a.wav -> a.wav\n"
              "    2         224          20  no          -                                   -  "
              "x\\x1b[2Jy (refused: control character)\n"
              "    3         244           4  no          -                                   -  "
              "short -> short\n"
              "    4     1000000         100  unreadable  -                                   -  "
              "far.wav -> far.wav\n"
              "record 5 has size 0: the directory ends there\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(ListCommand, JsonEscapesNamesAsJson) {
    const CliResult result = runCli({"list", "--json", m_pack.string()}, m_dir.path());
    ASSERT_EQ(result.status, 0);
    // The raw ESC byte never reaches standard output.
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    EXPECT_NE(result.out.find("x\\u001b[2Jy"), std::string::npos);
    // Builds an entry with no format, no duration and no problems. A refused entry has a null
    // output and its refusal text; any other entry has an output equal to its name and a null
    // refusal.
    const auto entry = [](int index, int offset, int size, nlohmann::json riff, const char* name,
                          const char* refusal) {
        return nlohmann::json{{"index", index},
                              {"offset", offset},
                              {"size", size},
                              {"riff", riff},
                              {"name", name},
                              {"format", nullptr},
                              {"duration", nullptr},
                              {"problems", nlohmann::json::array()},
                              {"output", refusal ? nlohmann::json() : nlohmann::json(name)},
                              {"refusal", refusal ? nlohmann::json(refusal) : nlohmann::json()}};
    };
    nlohmann::json wave = entry(1, 124, 100, true, "a.wav", nullptr);
    wave["format"] = {{"tag", 1},        {"name", "PCM"},      {"extensible", false},
                      {"channels", 1},   {"sampleRate", 8000}, {"byteRate", 8000},
                      {"blockAlign", 1}, {"bitsPerSample", 8}, {"validBitsPerSample", nullptr}};
    wave["duration"] = 0.007;
    const nlohmann::json expected{
        {"entryCount", 6},
        {"entries",
         {wave, entry(2, 224, 20, false, "x\x1b[2Jy", "control character"),
          entry(3, 244, 4, false, "short", nullptr),
          entry(4, 1000000, 100, nullptr, "far.wav", nullptr)}},
        {"terminator", {{"index", 5}, {"size", 0}}}};
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
}

TEST_F(ListCommand, ShowsTheExtensibleKindAndWhatIsWrongWithAHeader) {
    WaveChunk shortFormat = formatChunk(1, 1, 8000, 8);
    // Cut to 14 bytes, the fmt body ends before bits per sample, so that field is null in JSON and
    // missing from the text format.
    shortFormat.body.resize(14);
    shortFormat.claimed = 14;
    PackBuilder builder;
    // Three records put the first entry at 4 + 3 * 24 = 76.
    builder.add("wide.wav", riffOf({extensibleFormatChunk(1), dataChunk(192, 192)}));
    // Zero channels and no data chunk. The text table lists the four problems in brackets, and
    // JSON gives them as an array in the same order.
    builder.add("mute.wav", riffOf({formatChunk(1, 0, 8000, 8)}));
    builder.add("short.wav", riffOf({shortFormat, dataChunk(8, 8)}));
    builder.writeTo(m_pack);

    const CliResult text = runCli({"list", m_pack.string()}, m_dir.path());
    // wide.wav's 192 data bytes at 24 bits and 2 channels are 32 frames, which at 48000 Hz is
    // about 0.00067 s, shown as 0.001s.
    EXPECT_EQ(text.out,
              "index      offset        size  riff        format                         length  "
              "name -> output\n"
              "    1          76         260  yes         PCM (extensible) 48000Hz 24bit 2ch     "
              "0.001s  wide.wav -> wide.wav\n"
              "    2         336          36  yes         PCM 8000Hz 8bit 0ch                 -  "
              "mute.wav -> mute.wav  [no data chunk; a channel count of 0; a byte rate of 0; a "
              "block align of 0]\n"
              "    3         372          50  yes         PCM 8000Hz 1ch                 0.001s  "
              "short.wav -> short.wav  [a fmt chunk that ends before its bits per sample]\n");
    EXPECT_EQ(text.status, 0);

    const CliResult json = runCli({"list", "--json", m_pack.string()}, m_dir.path());
    ASSERT_EQ(json.status, 0);
    const nlohmann::json entries = nlohmann::json::parse(json.out)["entries"];
    EXPECT_EQ(entries[0]["format"]["name"], "PCM");
    EXPECT_EQ(entries[0]["format"]["extensible"], true);
    EXPECT_EQ(entries[0]["format"]["bitsPerSample"], 24);
    EXPECT_EQ(entries[0]["format"]["validBitsPerSample"], 24);
    EXPECT_EQ(entries[0]["problems"], nlohmann::json::array());
    EXPECT_EQ(entries[1]["problems"], nlohmann::json({"no data chunk", "a channel count of 0",
                                                      "a byte rate of 0", "a block align of 0"}));
    EXPECT_EQ(entries[2]["format"]["bitsPerSample"], nullptr);
    EXPECT_EQ(entries[2]["problems"],
              nlohmann::json({"a fmt chunk that ends before its bits per sample"}));
}

TEST_F(ListCommand, FailuresPrintTheRunsMessage) {
    PackBuilder truncated;
    truncated.add("a.wav", riffData(100));
    truncated.count(3);
    std::vector<unsigned char> bytes = truncated.bytes();
    // The count of 3 is kept while the bytes stop 10 bytes into the second record. a.wav's data at
    // offset 28 is cut away, so its row reports the header outside the pack, and the run then ends
    // with the access error and status 1.
    bytes.resize(4 + 24 + 10); // the second record is cut short; the first prefix is whole
    const auto cut = m_dir / "cut.fpk";
    // Written with fopen because the cut bytes no longer form a pack that PackBuilder writes.
    std::FILE* file = std::fopen(cut.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    struct Failure {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const std::string missing =
        reasonText(std::make_error_code(std::errc::no_such_file_or_directory));
    // With --json a failure also prints an object with the path, the message and the reason. The
    // reason is null for the cut pack, as it is in the plain error line.
    const std::vector<Failure> failures{
        {{"list", "missing.fpk"},
         "",
         "echorift-cli: missing.fpk: ファイルがオープンできません。 (" + missing + ")\n"},
        {{"list", "--json", "missing.fpk"},
         "{\n  \"path\": \"missing.fpk\",\n  \"message\": \"ファイルがオープンできません。\",\n"
         "  \"reason\": \"" +
             missing + "\"\n}\n",
         "echorift-cli: missing.fpk: ファイルがオープンできません。 (" + missing + ")\n"},
        {{"list", "cut.fpk"},
         "index      offset        size  riff        format                         length  "
         "name -> output\n"
         "    1          28         100  yes         -                                   -  "
         "a.wav -> a.wav  [the header lies outside the pack]\n",
         "echorift-cli: cut.fpk: ファイルアクセスエラーです。\n"},
        {{"list", "--json", "cut.fpk"},
         "{\n  \"path\": \"cut.fpk\",\n  \"message\": \"ファイルアクセスエラーです。\",\n"
         "  \"reason\": null\n}\n",
         "echorift-cli: cut.fpk: ファイルアクセスエラーです。\n"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(::testing::PrintToString(failure.arguments));
        const CliResult result = runCli(failure.arguments, m_dir.path());
        EXPECT_EQ(result.out, failure.out);
        EXPECT_EQ(result.err, failure.err);
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(ListCommand, AListingThatCannotBeWrittenFails) {
    for (const char* format : {"", "--json"}) {
        SCOPED_TRACE(format);
        // std::system runs the command through the shell so standard output can go to /dev/full,
        // where every write fails, and standard error to /dev/null.
        const std::string command = "'" + std::string(ECHORIFT_CLI_PATH) + "' list " + format +
                                    " '" + m_pack.string() + "' >/dev/full 2>/dev/null";
        const int waitStatus = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(waitStatus));
        // A listing that cannot be written must end with status 1 in both forms.
        EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
    }
}

TEST(ListCommandMemory, ListingsOfAHugeDirectoryFitInMemoryThatDoesNotGrowWithThePack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    // 200000 records pointing at one entry: a listing held whole needs far more than the limit.
    TempDir dir;
    constexpr std::int32_t recordCount = 200000;
    PackBuilder builder;
    builder.add("0.wav", riffData(8));
    for (std::int32_t i = 1; i < recordCount; ++i)
        builder.addRecord(std::to_string(i) + ".wav", 4 + 24 * recordCount, 8);
    builder.writeTo(dir / "huge.fpk");
    // 64 MiB, passed as the first of the run's limits, the slot the test's name ties to memory.
    constexpr std::size_t limit = std::size_t{64} << 20;

    const CliResult text = CliProcess({"list", "huge.fpk"}, dir.path(), {limit, {}}).finish();
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.status, 0);
    // One line for each record plus the header line.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), recordCount + 1);

    const CliResult json =
        CliProcess({"list", "--json", "huge.fpk"}, dir.path(), {limit, {}}).finish();
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(json.status, 0);
    EXPECT_TRUE(nlohmann::json::accept(json.out));
    std::size_t indexes = 0;
    // Counts the "index" keys: there is one per entry, and with no terminator record the total
    // equals the record count.
    for (std::size_t at = 0; (at = json.out.find("\"index\": ", at)) != std::string::npos; ++at)
        ++indexes;
    EXPECT_EQ(indexes, static_cast<std::size_t>(recordCount));
}

TEST_F(ListCommand, ExtractShowsTheSameNameEscaped) {
    const CliResult result = runCli({"extract", m_pack.string()}, m_dir.path());
    // Six records give steps of 1/6 = 16.7% and 2/6 = 33.3%. far.wav's data lies outside the pack,
    // so the run fails there with status 1 after printing its line.
    EXPECT_EQ(result.out, "16.7% 1... a.wav\n"
                          "33.3% 2... x\\x1b[2Jy\n"
                          "33.3% 2... Not Wav format (x\\x1b[2Jy)\n"
                          "50.0% 3... short\n"
                          "50.0% 3... Not Wav format (short)\n"
                          "66.7% 4... far.wav\n");
    EXPECT_EQ(result.err,
              "echorift-cli: " + m_pack.string() +
                  ": ファイルアクセスエラーです。 "
                  "(4 番目の項目がパックの外にあります（パックが途中で切れています）)\n");
    EXPECT_EQ(result.status, 1);
}

} // namespace
} // namespace echorift::test
