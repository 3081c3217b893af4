#pragma once

#include "extract/ExtractEntries.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace echorift::test {

/// A fresh folder with a pack path and an empty output folder, and a window that records what
/// the runs of a test show.
class RunFixture : public ::testing::Test {
protected:
    RunFixture() { std::filesystem::create_directory(m_out); }

    /// Writes `pack` to the pack path and runs it into the output folder.
    RunOutcome run(const PackBuilder& pack, std::int32_t nSkip = 0) {
        pack.writeTo(m_pack);
        return runOn(m_pack, m_out, nSkip);
    }

    /// Runs the pack at `pack` into `outDir`, through `fileSystem`.
    RunOutcome runOn(const std::filesystem::path& pack, const std::filesystem::path& outDir,
                     std::int32_t nSkip = 0, FileSystem& fileSystem = localFileSystem()) {
        return ExtractEntries({utf8FromPath(pack), utf8FromPath(outDir), nSkip}, m_window,
                              fileSystem);
    }

    /// The UTF-8 names of everything in the output folder, temporaries included.
    std::set<std::string> outputNames() const { return fileNamesIn(m_out); }

    TempDir m_dir;
    std::filesystem::path m_pack = m_dir / "sounds.fpk";
    std::filesystem::path m_out = m_dir / "out";
    RecordingWindow m_window;
};

} // namespace echorift::test
