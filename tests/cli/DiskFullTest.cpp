// echorift-cli meeting a real full disk: the child runs under a small file size limit.
#include "CliProcess.h"
#include "platform/SystemReason.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;

// One run of extract under a file size limit. limit is the largest file the child may write, err
// is the message printed after the failing output's path, output names that file inside the output
// folder, and files holds exactly the names left in the folder afterwards.
struct DiskFullCase {
    const char* name;
    std::size_t limit;
    const char* err;
    const char* output; ///< The output that failed.
    std::set<std::string> files;
};

// Makes gtest print a case as its name alone in failure messages.
void PrintTo(const DiskFullCase& value, std::ostream* out) {
    *out << value.name;
}

class DiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, EndsWithThePhaseMessageAndKeepsFinishedOutputs) {
    TempDir dir;
    const fs::path pack = dir / "pack.fpk";
    const fs::path out = dir / "out";
    fs::create_directory(out);
    // Kept in a variable so the finished small.wav can be compared with what extraction should
    // make of these same bytes.
    const std::vector<unsigned char> small = riffData(1000, 1);
    PackBuilder builder;
    builder.add("small.wav", small);
    builder.add("big.wav", riffData(70008, 2));
    builder.add("after.wav", riffData(100, 3));
    builder.writeTo(pack);

    // The second slot of the limits is the file size limit; the first is left at its default.
    const CliResult result = CliProcess({"extract", pack.string(), "-o", out.string()}, dir.path(),
                                        {{}, GetParam().limit})
                                 .finish();

    EXPECT_EQ(result.status, 1);
    // The limit stands in for the disk: the system says the file grew too large.
    EXPECT_EQ(result.err, "echorift-cli: " + (out / GetParam().output).string() + ": " +
                              GetParam().err + " (" +
                              reasonText(std::make_error_code(std::errc::file_too_large)) + ")\n");
    // Exactly the listed names are left: a failed entry leaves neither its output nor any
    // temporary file.
    EXPECT_EQ(fileNamesIn(out), GetParam().files) << "no temporary, no partial output";
    if (GetParam().files.count("small.wav") != 0) {
        EXPECT_EQ(readFileBytes(out / "small.wav"), expectedOutput(small));
    }
    // A failed extract never changes the pack it reads.
    EXPECT_EQ(readFileBytes(pack), builder.bytes());
}

// With a 4-byte limit there is no room even for small.wav's prefix, so nothing is kept. With 20000
// bytes, small.wav finishes, big.wav (built from 70008 bytes) outgrows the limit, and after.wav is
// never written.
INSTANTIATE_TEST_SUITE_P(Cli, DiskFull,
                         ::testing::Values(DiskFullCase{"NoRoomForThePrefix",
                                                        4,
                                                        "書き込み先ファイルがオープンできません。",
                                                        "small.wav",
                                                        {}},
                                           DiskFullCase{"FullInTheSecondEntry",
                                                        20000,
                                                        "ファイルアクセスエラーです。",
                                                        "big.wav",
                                                        {"small.wav"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// When replace fails partway, its message names the new pack rather than the entry, and only the
// two inputs remain.
TEST(DiskFull, ReplaceNamesTheNewPackAndTheSystemsReasonAndLeavesNothing) {
    TempDir dir;
    PackBuilder builder;
    builder.add("a.wav", riffData(1000, 1));
    builder.writeTo(dir / "pack.fpk");
    // The data chunk alone claims 70000 bytes, so a new pack holding it cannot stay under the
    // 20000-byte limit.
    writeFileBytes(dir / "big.wav", riffOf({formatChunk(1, 1, 8000, 8), dataChunk(70000, 70000)}));

    const CliResult result =
        CliProcess({"replace", "pack.fpk", "--put", "1=big.wav", "-o", "new.fpk"}, dir.path(),
                   {{}, 20000})
            .finish();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "echorift-cli: new.fpk: cannot be written (" +
                              reasonText(std::make_error_code(std::errc::file_too_large)) + ")\n");
    // new.fpk is removed along with any temporary file, so only the original inputs are left.
    EXPECT_EQ(fileNamesIn(dir.path()), (std::set<std::string>{"big.wav", "pack.fpk"}));
    EXPECT_EQ(readFileBytes(dir / "pack.fpk"), builder.bytes());
}

} // namespace
} // namespace echorift::test
