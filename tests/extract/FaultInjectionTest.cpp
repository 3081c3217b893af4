/*
 * Checks that a run which meets an injected file-system failure ends as Failed with exactly one
 * error message, names the right file and error code, keeps outputs finished earlier, leaves no
 * temporary and no later output, and never changes the pack. The fixture builds a three-entry pack
 * and puts an older b.wav in the output folder. Each case arms a FaultyFileSystem that wraps a
 * real file system, then runs. The cases are combined with every file system the machine offers,
 * so where the quickest calls differ from the basic ones, both are tested. A second test shows
 * that a temporary which cannot be removed stays under its temporary name, and that a later
 * healthy run still completes.
 */
#include "extract/RunMessages.h"
#include "pack/PackFormat.h"
#include "support/FaultyFileSystem.h"
#include "support/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <system_error>
#include <tuple>

namespace echorift {
namespace {

using test::FaultyFileSystem;
using test::PackBuilder;
using test::readFileBytes;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using Bytes = std::vector<unsigned char>;

// These are the bytes the fixture writes into b.wav. Cases whose failure strikes before b.wav is
// put in place expect them unchanged.
const Bytes oldOutput{'o', 'l', 'd'};

/// Three RIFF entries; the faults strike the second, which is copied in three chunks and
/// replaces an older file of its name.
class FaultInjectionTest : public test::RunFixture {
protected:
    FaultInjectionTest() {
        m_builder.add("a.wav", m_a);
        m_builder.add("b.wav", m_b);
        m_builder.add("c.wav", m_c);
        m_builder.writeTo(m_pack);
        // The existing b.wav makes the second entry a replacement, so a test can tell a completed
        // replacement from a kept old file.
        std::ofstream(m_out / "b.wav", std::ios::binary) << "old";
    }

    // Every run in these tests reads the fixture pack into the fixture folder, with 0 as the third
    // argument.
    RunOutcome run(FileSystem& fileSystem) { return runOn(m_pack, m_out, 0, fileSystem); }

    Bytes m_a = test::riffData(100, 1);
    // The space arithmetic of the cases below uses 45000 bytes of this entry's data: a leftover
    // after the disk fills is 8 + 45000 bytes long.
    Bytes m_b = test::riffData(70008, 2);
    Bytes m_c = test::riffData(50, 3);
    PackBuilder m_builder;
};

/// The machine's quickest calls, and the calls every system has where those differ.
std::vector<FileSystem*> fileSystemsOfThisMachine() {
    // The quickest calls come first. The basic calls are added only when they are a distinct
    // object, so a machine without separate quickest calls tests one file system.
    std::vector<FileSystem*> all{&localFileSystem()};
    if (&basicLocalFileSystem() != &localFileSystem())
        all.push_back(&basicLocalFileSystem());
    return all;
}

// A case is one way to fail. The lambda sets the failure on the wrapper before the run, and the
// remaining fields say what the run must report and leave behind.
struct FaultCase {
    const char* name;
    std::function<void(FaultyFileSystem&, const PackBuilder&)> arm;
    const char* message;
    bool secondReplaced; ///< The fault strikes after b.wav is in place.
    bool packNamed;      ///< The failure concerns the pack, not b.wav.
    std::errc reason;    ///< What the file that failed told.
};

// Lets gtest print the case by its name, so a failing parameter shows as readable text rather than
// raw bytes.
void PrintTo(const FaultCase& value, std::ostream* out) {
    *out << value.name;
}

/// Each case on the quickest calls of the machine and on the calls every system has.
class EndsTheRunCleanly : public FaultInjectionTest,
                          public ::testing::WithParamInterface<std::tuple<FaultCase, FileSystem*>> {
};

TEST_P(EndsTheRunCleanly, WithThePhaseMessageAndNoPartialFile) {
    const FaultCase& fault = std::get<0>(GetParam());
    // Wraps the file system chosen by the parameter, so the injected failure sits over real calls.
    FaultyFileSystem fileSystem(*std::get<1>(GetParam()));
    // The case must be armed before the run, because the wrapper only fails calls made after its
    // fields are set.
    fault.arm(fileSystem, m_builder);

    EXPECT_EQ(run(fileSystem), RunOutcome::Failed);

    EXPECT_THAT(m_window.errors, ElementsAre(fault.message));
    // Only the three cases that read the pack name the pack. All the others name b.wav's final
    // path, even when the write went to a temporary.
    EXPECT_THAT(m_window.errorFiles,
                ElementsAre(utf8FromPath(fault.packNamed ? m_pack : m_out / "b.wav")));
    EXPECT_THAT(m_window.errorCodes, ElementsAre(std::make_error_code(fault.reason)));
    // a.wav was completed before the failure, so it is kept in full.
    EXPECT_EQ(readFileBytes(m_out / "a.wav"), test::expectedOutput(m_a)) << "finished earlier";
    EXPECT_EQ(readFileBytes(m_out / "b.wav"),
              fault.secondReplaced ? test::expectedOutput(m_b) : oldOutput);
    // Exactly a.wav and b.wav remain: the run stops at the first failure, so c.wav is never
    // started, and the temporary used for b.wav is gone.
    EXPECT_THAT(outputNames(), ElementsAre("a.wav", "b.wav")) << "no temporary, no c.wav";
    // No case may change the pack, even those that fail while reading it.
    EXPECT_EQ(readFileBytes(m_pack), m_builder.bytes());
}

// This is the output size of a.wav in the space arithmetic. With spaceLeft = aSize, the disk is
// full once a.wav is written, and b.wav cannot get its first bytes.
constexpr std::uint64_t aSize = 100;

// Failures up to and including b.wav's 8-byte prefix report the open-failed message; later ones
// report the file-access message. Only the last two cases, which fail while reading c.wav's record
// or prefix, find b.wav already replaced. aSize + 8 + 45000 leaves room for a.wav, the prefix and
// 45000 data bytes.
INSTANTIATE_TEST_SUITE_P(
    Run, EndsTheRunCleanly,
    ::testing::
        Combine(
            ::testing::Values(FaultCase{"CreateFails", [](auto& fs, auto&) { fs.failCreate = 2; },
                                        OutputOpenFailedMessage, false, false,
                                        std::errc::permission_denied},
                              FaultCase{"DiskFullBeforePrefix",
                                        [](auto& fs, auto&) { fs.spaceLeft = aSize; },
                                        OutputOpenFailedMessage, false, false,
                                        std::errc::no_space_on_device},
                              FaultCase{"ShortPrefixWrite",
                                        [](auto& fs, auto&) {
                                            // A short write during the prefix still counts as
                                            // failing to open the output, unlike the short chunk
                                            // write below.
                                            fs.shortWrite = {2, 1, 3};
                                        },
                                        OutputOpenFailedMessage, false, false, std::errc::io_error},
                              FaultCase{"DiskFullInSecondChunk",
                                        [](auto& fs, auto&) { fs.spaceLeft = aSize + 8 + 45000; },
                                        FileAccessErrorMessage, false,
                                        false, std::errc::no_space_on_device},
                              FaultCase{
                                  "ShortLastChunkWrite",
                                  [](auto& fs, auto&) {
                                      // A short write in b.wav's last data chunk reports the
                                      // file-access message with io_error.
                                      fs.shortWrite = {2, 4, 10};
                                  },
                                  FileAccessErrorMessage, false, false, std::errc::io_error},
                              FaultCase{
                                  "PackUnreadableInChunk",
                                  [](auto& fs,
                                     auto& pack) { fs.unreadableAt = pack.dataOffset(2) + 40000; },
                                  FileAccessErrorMessage, false, true, std::errc::io_error},
                              FaultCase{"CloseFails", [](auto& fs, auto&) { fs.failClose = 2; },
                                        FileAccessErrorMessage, false, false, std::errc::io_error},
                              FaultCase{"PlacingFails", [](auto& fs, auto&) { fs.failPlace = 2; },
                                        FileAccessErrorMessage, false, false, std::errc::io_error},
                              FaultCase{
                                  "PackUnreadableInNextRecord",
                                  [](auto& fs,
                                     auto&) { fs.unreadableAt = directoryRecordPosition(3) + 5; },
                                  FileAccessErrorMessage, true, true, std::errc::io_error},
                              FaultCase{
                                  "PackUnreadableInNextPrefix",
                                  [](auto& fs,
                                     auto& pack) { fs.unreadableAt = pack.dataOffset(3) + 2; },
                                  FileAccessErrorMessage, true, true, std::errc::io_error}),
            ::testing::ValuesIn(fileSystemsOfThisMachine())),
    [](const auto& info) {
        // Only the basic calls get the _BasicCalls suffix, so each case-and-file-system pair has
        // its own test name.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == &localFileSystem() ? "" : "_BasicCalls");
    });

// A temporary file that cannot be deleted keeps its temporary name: it is never renamed to
// the output name, so nobody takes it for a finished output, and the next run picks a fresh
// name beside it and replaces the output as usual. On Linux the quickest calls make an output
// without any name, and a failed one leaves nothing at all.
TEST_F(FaultInjectionTest, UndeletableTemporaryStaysUnderItsOwnName) {
    // The loop reuses one output folder, and the end of each pass restores the fixture state for
    // the next pass.
    for (FileSystem* inner : fileSystemsOfThisMachine()) {
        // Names that existed before this pass are recorded so that a leftover from an earlier pass
        // is not counted again.
        const std::set<std::string> before = outputNames();
        FaultyFileSystem fileSystem(*inner);
        // The disk fills in b.wav's second chunk, and the cleanup that follows cannot remove the
        // temporary.
        fileSystem.spaceLeft = aSize + 8 + 45000;
        fileSystem.failRemove = true;

        EXPECT_EQ(run(fileSystem), RunOutcome::Failed);

        EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage));
        EXPECT_EQ(readFileBytes(m_out / "b.wav"), oldOutput);
        std::vector<std::string> leftovers;
        for (const std::string& name : outputNames())
            if (before.count(name) == 0 && name != "a.wav")
                leftovers.push_back(name);
#ifdef __linux__
        // The quickest Linux calls leave no named file, while every other pass must leave exactly
        // one.
        const std::size_t named = inner == &localFileSystem() ? 0 : 1;
#else
        const std::size_t named = 1;
#endif
        // This is an ASSERT, so a wrong count ends the test before the names and sizes are
        // checked.
        ASSERT_EQ(leftovers.size(), named);
        for (const std::string& leftover : leftovers) {
            EXPECT_THAT(leftover, StartsWith(".echorift-"));
            // The leftover holds exactly what was written before the disk filled: the 8-byte
            // prefix and 45000 data bytes.
            EXPECT_EQ(std::filesystem::file_size(m_out / leftover), 8u + 45000u);
        }

        // A wrapper with nothing armed passes every call through.
        FaultyFileSystem healthy(*inner);
        EXPECT_EQ(run(healthy), RunOutcome::Finished);
        EXPECT_EQ(readFileBytes(m_out / "b.wav"), test::expectedOutput(m_b));
        EXPECT_EQ(readFileBytes(m_out / "c.wav"), test::expectedOutput(m_c));
        // Deletes c.wav, rewrites the old b.wav and clears the recorded window. The leftover is
        // deliberately kept, which is why the next pass records its starting names.
        std::filesystem::remove(m_out / "c.wav");
        std::ofstream(m_out / "b.wav", std::ios::binary) << "old";
        m_window = {};
    }
}

} // namespace
} // namespace echorift
