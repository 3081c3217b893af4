#include "FaultyFileSystem.h"
#include "PackFormat.h"
#include "RunFixture.h"
#include "RunMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace echorift {
namespace {

using test::FaultyFileSystem;
using test::PackBuilder;
using test::readFileBytes;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using Bytes = std::vector<unsigned char>;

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
        std::ofstream(m_out / "b.wav", std::ios::binary) << "old";
    }

    RunOutcome run(FileSystem& fileSystem) { return runOn(m_pack, m_out, 0, fileSystem); }

    Bytes m_a = test::riffData(100, 1);
    Bytes m_b = test::riffData(70008, 2);
    Bytes m_c = test::riffData(50, 3);
    PackBuilder m_builder;
};

struct FaultCase {
    const char* name;
    std::function<void(FaultyFileSystem&, const PackBuilder&)> arm;
    const char* message;
    bool secondReplaced; ///< The fault strikes after b.wav is in place.
};

void PrintTo(const FaultCase& value, std::ostream* out) {
    *out << value.name;
}

class EndsTheRunCleanly : public FaultInjectionTest,
                          public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EndsTheRunCleanly, WithThePhaseMessageAndNoPartialFile) {
    FaultyFileSystem fileSystem;
    GetParam().arm(fileSystem, m_builder);

    EXPECT_EQ(run(fileSystem), RunOutcome::Failed);

    EXPECT_THAT(m_window.errors, ElementsAre(GetParam().message));
    EXPECT_EQ(readFileBytes(m_out / "a.wav"), test::expectedOutput(m_a)) << "finished earlier";
    EXPECT_EQ(readFileBytes(m_out / "b.wav"),
              GetParam().secondReplaced ? test::expectedOutput(m_b) : oldOutput);
    EXPECT_THAT(outputNames(), ElementsAre("a.wav", "b.wav")) << "no temporary, no c.wav";
    EXPECT_EQ(readFileBytes(m_pack), m_builder.bytes());
}

constexpr std::uint64_t aSize = 100;

INSTANTIATE_TEST_SUITE_P(
    Run, EndsTheRunCleanly,
    ::testing::Values(
        FaultCase{"CreateFails", [](auto& fs, auto&) { fs.failCreate = 2; },
                  OutputOpenFailedMessage, false},
        FaultCase{"DiskFullBeforePrefix", [](auto& fs, auto&) { fs.spaceLeft = aSize; },
                  OutputOpenFailedMessage, false},
        FaultCase{"ShortPrefixWrite",
                  [](auto& fs, auto&) {
                      fs.shortWrite = {2, 1, 3};
                  },
                  OutputOpenFailedMessage, false},
        FaultCase{"DiskFullInSecondChunk",
                  [](auto& fs, auto&) { fs.spaceLeft = aSize + 8 + 45000; }, FileAccessErrorMessage,
                  false},
        FaultCase{"ShortLastChunkWrite",
                  [](auto& fs, auto&) {
                      fs.shortWrite = {2, 4, 10};
                  },
                  FileAccessErrorMessage, false},
        FaultCase{"PackUnreadableInChunk",
                  [](auto& fs, auto& pack) { fs.unreadableAt = pack.dataOffset(2) + 40000; },
                  FileAccessErrorMessage, false},
        FaultCase{"CloseFails", [](auto& fs, auto&) { fs.failClose = 2; }, FileAccessErrorMessage,
                  false},
        FaultCase{"ReplaceFails", [](auto& fs, auto&) { fs.failReplace = 2; },
                  FileAccessErrorMessage, false},
        FaultCase{"PackUnreadableInNextRecord",
                  [](auto& fs, auto&) { fs.unreadableAt = directoryRecordPosition(3) + 5; },
                  FileAccessErrorMessage, true},
        FaultCase{"PackUnreadableInNextPrefix",
                  [](auto& fs, auto& pack) { fs.unreadableAt = pack.dataOffset(3) + 2; },
                  FileAccessErrorMessage, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A temporary file that cannot be deleted keeps its temporary name: it is never renamed to
// the output name, so nobody takes it for a finished output, and the next run picks a fresh
// name beside it and replaces the output as usual.
TEST_F(FaultInjectionTest, UndeletableTemporaryStaysUnderItsOwnName) {
    FaultyFileSystem fileSystem;
    fileSystem.spaceLeft = aSize + 8 + 45000;
    fileSystem.failRemove = true;

    EXPECT_EQ(run(fileSystem), RunOutcome::Failed);

    EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage));
    ASSERT_EQ(fileSystem.created.size(), 2u);
    const std::filesystem::path leftover = fileSystem.created[1];
    EXPECT_EQ(leftover.parent_path(), m_out);
    EXPECT_THAT(utf8FromPath(leftover.filename()), StartsWith(".echorift-"));
    EXPECT_EQ(std::filesystem::file_size(leftover), 8u + 45000u);
    EXPECT_EQ(readFileBytes(m_out / "b.wav"), oldOutput);

    FaultyFileSystem healthy;
    EXPECT_EQ(run(healthy), RunOutcome::Finished);
    EXPECT_EQ(readFileBytes(m_out / "b.wav"), test::expectedOutput(m_b));
    EXPECT_EQ(readFileBytes(m_out / "c.wav"), test::expectedOutput(m_c));
    EXPECT_EQ(outputNames().size(), 4u) << "a.wav, b.wav, c.wav and the old temporary";
}

} // namespace
} // namespace echorift
