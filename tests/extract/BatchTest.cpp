/*
 * Tests batch extraction in two parts. findPacks turns the paths given into a list of packs, each
 * with an output folder, plus the folders that gave no pack; runBatch extracts those packs with
 * one or more jobs and reports a status per pack through BatchProgress. The naming cases build
 * small trees with makeTree and compare paths below the test folder, with "/" as the separator.
 * The BatchRunTest fixture writes five packs for each test, and its run helper keeps a pointer to
 * the live progress so control callbacks can read statuses mid-run. A FaultyFileSystem is passed
 * wherever a listing or folder creation has to fail.
 */
#include "extract/BatchPacks.h"
#include "extract/BatchRun.h"
#include "extract/RunMessages.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <fstream>
#include <map>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using test::PackBuilder;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<unsigned char>;

/// A file or folder to make: "a/b.fpk" a file, "a/" a folder, "l -> t" a link to t.
using TreeItem = std::string;

/// Makes the items; false when this system cannot make a link.
bool makeTree(const fs::path& root, const std::vector<TreeItem>& items) {
    // An item containing " -> " becomes a link at the left path that points to root joined with
    // the right path, so the link's target is absolute. A trailing / makes a folder, and anything
    // else becomes a file holding one zero byte. Parent folders are made first in every case.
    for (const TreeItem& item : items) {
        if (const std::size_t arrow = item.find(" -> "); arrow != std::string::npos) {
            fs::create_directories((root / item.substr(0, arrow)).parent_path());
            std::error_code error;
            fs::create_symlink(root / item.substr(arrow + 4), root / item.substr(0, arrow), error);
            // Any link error returns false, which the naming test turns into a skip rather than a
            // failure.
            if (error)
                return false;
        } else if (item.ends_with('/')) {
            fs::create_directories(root / item);
        } else {
            fs::create_directories((root / item).parent_path());
            // findPacks only names files here, so one byte of content is enough.
            std::ofstream(root / item).put('\0');
        }
    }
    return true;
}

/// `path` (UTF-8) with "/" between its parts, whatever the system's separator.
std::string generic(const std::string& path) {
    // generic_u8string swaps the system separator for /, and the UTF-8 bytes are copied into
    // std::string unchanged.
    const std::u8string text = pathFromUtf8(path).generic_u8string();
    return {text.begin(), text.end()};
}

struct NamingCase {
    const char* name;
    std::vector<TreeItem> tree;
    // Paths below the test folder; the test prefixes each with the folder's UTF-8 path.
    std::vector<std::string> given;
    bool recursive;
    /// Each pack found, as "pack path -> output folder", both below the test's folder.
    std::vector<std::string> packs;
    // Each folder problem, written as "folder: no pack" or "folder: unreadable"; empty when every
    // given path produced packs.
    std::vector<std::string> problems = {};
};

// Lets gtest print a case by its name in failure reports.
void PrintTo(const NamingCase& value, std::ostream* out) {
    *out << value.name;
}

class NamesOutputFolders : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamesOutputFolders, AsThePathBelowTheFolderGiven) {
    const NamingCase& c = GetParam();
    TempDir dir;
    // Only cases that make a link can be skipped; the others run on any system.
    if (!makeTree(dir.path(), c.tree))
        GTEST_SKIP() << "no symbolic links here";
    // The trailing / lets a single substr cut the prefix from every reported path.
    const std::string root = utf8FromPath(dir.path()) + "/";
    std::vector<std::string> given;
    for (const std::string& path : c.given)
        given.push_back(root + path);

    const PackSearch search = findPacks(given, root + "out", c.recursive);

    std::vector<std::string> packs;
    // Only the part below the test folder is compared, with / separators, so the expected strings
    // hold on every system.
    for (const BatchPack& pack : search.packs)
        packs.push_back(generic(pack.path.substr(root.size())) + " -> " +
                        generic(pack.OutDir.substr(root.size())));
    EXPECT_EQ(packs, c.packs);
    std::vector<std::string> problems;
    for (const FolderProblem& problem : search.problems)
        problems.push_back(problem.folder.substr(root.size()) +
                           (problem.error ? ": unreadable" : ": no pack"));
    EXPECT_EQ(problems, c.problems);
}

// A single pack given alone writes into the output folder itself. Several packs, or any pack found
// in a folder, each get a subfolder named by the file name without its extension, which is matched
// case-blind as .fpk. Names that clash regardless of case get " (2)", " (3)" in the order found,
// and the same file given twice is taken once. A recursive search goes depth-first with files and
// folders sorted together, keeps the relative path and never follows links to folders; a link to a
// pack counts under the link's name.
INSTANTIATE_TEST_SUITE_P(
    Batch, NamesOutputFolders,
    ::testing::Values(
        NamingCase{
            "OnePackAloneWritesIntoTheFolderItself", {"a.fpk"}, {"a.fpk"}, false, {"a.fpk -> out"}},
        NamingCase{"PacksGivenEachGetTheirName",
                   {"a.fpk", "b.FPK"},
                   {"a.fpk", "b.FPK"},
                   false,
                   {"a.fpk -> out/a", "b.FPK -> out/b"}},
        NamingCase{"SameNamedPacksNeverMeet",
                   {"x/v.fpk", "y/v.fpk", "z/V.fpk"},
                   {"x/v.fpk", "y/v.fpk", "z/V.fpk"},
                   false,
                   {"x/v.fpk -> out/v", "y/v.fpk -> out/v (2)", "z/V.fpk -> out/V (3)"}},
        NamingCase{"SamePackTwiceIsTakenOnce",
                   {"a.fpk", "b.fpk"},
                   {"a.fpk", "./a.fpk", "b.fpk"},
                   false,
                   {"a.fpk -> out/a", "b.fpk -> out/b"}},
        NamingCase{"FolderGivesItsPacksSortedAndNotItsSubfolders",
                   {"f/b.fpk", "f/a.FpK", "f/notes.txt", "f/fpk", "f/sub/c.fpk", "f/d.fpk/"},
                   {"f"},
                   false,
                   {"f/a.FpK -> out/a", "f/b.fpk -> out/b"}},
        NamingCase{"FolderWithOnePackStillGivesASubfolder",
                   {"f/a.fpk"},
                   {"f"},
                   false,
                   {"f/a.fpk -> out/a"}},
        NamingCase{"RecursiveWalksSubfoldersInNameOrder",
                   {"f/b.fpk", "f/a/x.fpk", "f/a/deeper/x.fpk", "f/c.fpk"},
                   {"f"},
                   true,
                   {"f/a/deeper/x.fpk -> out/a/deeper/x", "f/a/x.fpk -> out/a/x",
                    "f/b.fpk -> out/b", "f/c.fpk -> out/c"}},
        NamingCase{"LinksToFoldersAreNotFollowedSoLoopsEnd",
                   {"f/a.fpk", "f/sub/b.fpk", "f/sub/loop -> f", "f/other -> elsewhere",
                    "elsewhere/c.fpk"},
                   {"f"},
                   true,
                   {"f/a.fpk -> out/a", "f/sub/b.fpk -> out/sub/b"}},
        NamingCase{"LinkToAPackIsThatPack",
                   {"store/real.fpk", "f/linked.fpk -> store/real.fpk"},
                   {"f"},
                   false,
                   {"f/linked.fpk -> out/linked"}},
        NamingCase{"FolderAndPackGivenTogether",
                   {"f/a.fpk", "a.fpk"},
                   {"f", "a.fpk"},
                   false,
                   {"f/a.fpk -> out/a", "a.fpk -> out/a (2)"}},
        NamingCase{"FolderWithoutPacksIsNamed",
                   {"empty/", "f/a.fpk"},
                   {"empty", "f"},
                   false,
                   {"f/a.fpk -> out/a"},
                   {"empty: no pack"}},
        NamingCase{"MissingPathIsAPackWhoseRunTellsWhy",
                   {},
                   {"gone.fpk", "gone2.fpk"},
                   false,
                   {"gone.fpk -> out/gone", "gone2.fpk -> out/gone2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchSearch, AFolderThatCannotBeListedIsAProblemWithTheSystemsReason) {
    TempDir dir;
    ASSERT_TRUE(makeTree(dir.path(), {"f/a.fpk", "g/b.fpk"}));
    test::FaultyFileSystem fileSystem;
    // One listing fails, and the test expects it to be f's, with permission_denied, while g is
    // still searched.
    fileSystem.failList = 1;

    const PackSearch search = findPacks({utf8FromPath(dir / "f"), utf8FromPath(dir / "g")},
                                        utf8FromPath(dir / "out"), false, fileSystem);

    ASSERT_EQ(search.packs.size(), 1u);
    EXPECT_EQ(search.packs[0].path, utf8FromPath(dir / "g" / "b.fpk"));
    ASSERT_EQ(search.problems.size(), 1u);
    EXPECT_EQ(search.problems[0].folder, utf8FromPath(dir / "f"));
    EXPECT_EQ(search.problems[0].error, std::make_error_code(std::errc::permission_denied));
}

TEST(BatchSearch, APackIsKnownByItsFileWhateverThePathToIt) {
    TempDir dir;
    ASSERT_TRUE(makeTree(dir.path(), {"f/a.fpk"}));
    fs::create_hard_link(dir / "f" / "a.fpk", dir / "same.fpk");
    // The folder, a path through "..", and a hard link all reach one file; only the path met
    // first, through the folder, is kept.
    const PackSearch search =
        findPacks({utf8FromPath(dir / "f"), utf8FromPath(dir / "f" / ".." / "f" / "a.fpk"),
                   utf8FromPath(dir / "same.fpk")},
                  utf8FromPath(dir / "out"), false);
    ASSERT_EQ(search.packs.size(), 1u);
    EXPECT_EQ(search.packs[0].path, utf8FromPath(dir / "f" / "a.fpk"));
}

/// Every file below `root` with its bytes, by its path below `root`.
std::map<std::string, Bytes> treeOf(const fs::path& root) {
    // Folders map to empty bytes, and the outputs here are never empty, so tests can tell the two
    // apart. A missing root gives an empty map instead of reaching the iterator.
    std::map<std::string, Bytes> tree;
    if (!fs::exists(root))
        return tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        tree[entry.path().lexically_relative(root).generic_string()] =
            entry.is_regular_file() ? *test::readFileBytes(entry.path()) : Bytes{};
    return tree;
}

/// `prefix`, the number and `suffix`, built by appending alone.
std::string numbered(const char* prefix, int number, const char* suffix) {
    // numbered("e", 3, ".wav") gives "e3.wav".
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

/// Packs of `entries` RIFF entries each, some with a text entry among them, in a folder.
class BatchRunTest : public ::testing::Test {
protected:
    // Pack k, for k from 0 to 4, holds 3 + k RIFF entries eN.wav made by riffData(100 + 20000 * N,
    // k * 10 + N), so every output can be rebuilt from its path. p1 and p3 also hold a text entry,
    // note.txt.
    void SetUp() override {
        fs::create_directories(m_dir / "packs");
        for (int pack = 0; pack < 5; ++pack) {
            PackBuilder builder;
            for (int entry = 0; entry < 3 + pack; ++entry)
                builder.add(numbered("e", entry, ".wav"),
                            test::riffData(100 + 20000 * entry, pack * 10 + entry));
            if (pack % 2 == 1)
                builder.add("note.txt", test::taggedData("TEXT", 30));
            builder.writeTo(m_dir / "packs" / numbered("p", pack, ".fpk"));
        }
    }

    std::vector<BatchPack> packsInto(const std::string& out) {
        // The folder holds five packs, so each gets a subfolder pN below the output folder.
        return findPacks({utf8FromPath(m_dir / "packs")}, utf8FromPath(m_dir / out), false).packs;
    }

    std::vector<PackStatus> run(const std::vector<BatchPack>& packs, unsigned jobs,
                                const BatchControl& control) {
        BatchProgress progress(packs.size(), true);
        // Control callbacks read live statuses through this pointer. It is cleared before progress
        // goes out of scope, so a callback used after run sees null.
        m_progress = &progress;
        runBatch(
            packs, {0, {}, jobs}, progress, control, [] {}, std::chrono::milliseconds(5));
        m_progress = nullptr;
        return progress.statuses();
    }

    std::vector<PackStatus> run(const std::vector<BatchPack>& packs, unsigned jobs) {
        // Neither abort nor stop is ever asked for.
        return run(packs, jobs, {[] { return false; }, [] { return false; }});
    }

    TempDir m_dir;
    BatchProgress* m_progress = nullptr;
};

TEST_F(BatchRunTest, OneJobAndTwoJobsWriteIdenticalTrees) {
    const std::vector<PackStatus> one = run(packsInto("one"), 1);
    const std::vector<PackStatus> two = run(packsInto("two"), 2);

    const auto tree = treeOf(m_dir / "one");
    // Five pack folders plus 3 + 4 + 5 + 6 + 7 .wav files; the text entries in p1 and p3 leave no
    // file.
    EXPECT_EQ(tree.size(), 5 + 3 + 4 + 5 + 6 + 7);
    // The last entry of p4: 100 + 20000 * 6 = 120100 bytes, with 4 * 10 + 6 = 46 as riffData's
    // second argument.
    EXPECT_EQ(tree.at("p4/e6.wav"), test::expectedOutput(test::riffData(120100, 46)));
    EXPECT_EQ(treeOf(m_dir / "two"), tree);
    ASSERT_EQ(one.size(), two.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].state, PackState::Finished);
        EXPECT_EQ(two[i].state, PackState::Finished);
        // Pack i writes its 3 + i .wav entries; text entries are not counted.
        EXPECT_EQ(one[i].filesWritten, 3 + static_cast<std::int64_t>(i));
        EXPECT_EQ(two[i].filesWritten, one[i].filesWritten);
        EXPECT_EQ(two[i].bytesWritten, one[i].bytesWritten);
    }
    // p0's three entries are 100, 20100 and 40100 bytes.
    EXPECT_EQ(one[0].bytesWritten, 100 + 20100 + 40100);
}

TEST_F(BatchRunTest, AFailureInTheMiddleStopsNoOtherPack) {
    PackBuilder broken;
    broken.add("x.wav", test::riffData(100));
    // A record at 1 << 20 lies far past the pack's end, so p2 writes x.wav and then fails on its
    // second entry.
    broken.addRecord("past.wav", 1 << 20, 100);
    broken.writeTo(m_dir / "packs" / "p2.fpk");
    std::vector<BatchPack> packs = packsInto("out");
    // The missing pack goes second, so the list is p0, missing, p1, p2, p3, p4, and p2 sits at
    // index 3.
    packs.insert(packs.begin() + 1,
                 {utf8FromPath(m_dir / "missing.fpk"), utf8FromPath(m_dir / "out" / "missing")});

    for (const unsigned jobs : {1u, 2u}) {
        // Each job count starts from an empty out folder.
        fs::remove_all(m_dir / "out");
        const std::vector<PackStatus> statuses = run(packs, jobs);

        ASSERT_EQ(statuses.size(), 6u);
        EXPECT_EQ(statuses[1].state, PackState::Failed);
        EXPECT_EQ(statuses[1].message, PackOpenFailedMessage);
        EXPECT_EQ(statuses[1].file, packs[1].path);
        EXPECT_EQ(statuses[3].state, PackState::Failed);
        EXPECT_EQ(statuses[3].message, FileAccessErrorMessage);
        EXPECT_EQ(statuses[3].file, packs[3].path);
        EXPECT_EQ(statuses[3].filesWritten, 1);
        for (const std::size_t finished : {0u, 2u, 4u, 5u})
            EXPECT_EQ(statuses[finished].state, PackState::Finished) << finished;
        // A pack that cannot be opened leaves no empty output folder; the streamed text is the
        // message shown if one stays.
        EXPECT_FALSE(fs::exists(m_dir / "out" / "missing")) << "an empty folder stays";
        EXPECT_TRUE(fs::exists(m_dir / "out" / "p2" / "x.wav"));
        EXPECT_TRUE(fs::exists(m_dir / "out" / "p4" / "e6.wav"));
    }
}

TEST_F(BatchRunTest, AnOutputFolderThatCannotBeMadeFailsItsPackAloneAndLeavesNoFolder) {
    const std::vector<BatchPack> packs = packsInto("out");
    test::FaultyFileSystem fileSystem;
    // "out" is made, then "out/p0" is refused.
    fileSystem.failMakeFolder = 2;
    BatchProgress progress(packs.size(), true);
    // With one job the order of folder creations is fixed, so the refused creation is always p0's.
    runBatch(
        packs, {0, {}, 1}, progress, {[] { return false; }, [] { return false; }}, [] {},
        std::chrono::milliseconds(5), fileSystem);

    const std::vector<PackStatus> statuses = progress.statuses();
    EXPECT_EQ(statuses[0].state, PackState::Failed);
    EXPECT_EQ(statuses[0].message, OutputFolderNotMadeMessage);
    // The failure names the output folder rather than the pack.
    EXPECT_EQ(statuses[0].file, packs[0].OutDir);
    EXPECT_EQ(statuses[0].error, std::make_error_code(std::errc::permission_denied));
    for (std::size_t pack = 1; pack < statuses.size(); ++pack)
        EXPECT_EQ(statuses[pack].state, PackState::Finished) << pack;
    // No p0 folder is left, and the other packs still write.
    EXPECT_FALSE(fs::exists(m_dir / "out" / "p0"));
    EXPECT_TRUE(fs::exists(m_dir / "out" / "p1" / "e0.wav"));
}

TEST_F(BatchRunTest, AbortFinishesTheEntryInHandAndStartsNoFurtherPack) {
    const std::vector<BatchPack> packs = packsInto("out");
    // The flag latches: once pack 1 has written an output it stays true for every later call.
    std::atomic<bool> abort{false};
    const BatchControl control{[&] {
                                   // Pressed once the second pack has written its first output.
                                   if (m_progress->statuses()[1].filesWritten >= 1)
                                       abort = true;
                                   return abort.load();
                               },
                               [] { return false; }};

    // With one job, pack 2 cannot have started when pack 1 is aborted.
    const std::vector<PackStatus> statuses = run(packs, 1, control);

    EXPECT_EQ(statuses[0].state, PackState::Finished);
    EXPECT_EQ(statuses[1].state, PackState::Aborted);
    // Abort lets the entry in hand finish, so pack 1 keeps exactly one output.
    EXPECT_EQ(statuses[1].filesWritten, 1);
    EXPECT_EQ(statuses[2].state, PackState::Waiting);
    const auto tree = treeOf(m_dir / "out");
    // p0's folder and its 3 outputs, plus p1's folder and e0.wav; p2 never gets a folder.
    EXPECT_EQ(tree.size(), 1 + 3 + 1 + 1);
    EXPECT_TRUE(tree.contains("p1/e0.wav"));
    EXPECT_FALSE(fs::exists(m_dir / "out" / "p2"));
}

TEST_F(BatchRunTest, StopDropsTheEntriesInHandAndLeavesNoPartialFile) {
    const std::vector<BatchPack> packs = packsInto("out");
    std::atomic<int> asked{0};
    // Stop is answered no for the first six questions and yes from the seventh on, so it comes
    // somewhere inside the two-job run.
    const BatchControl control{[] { return false; }, [&] { return ++asked > 6; }};

    const std::vector<PackStatus> statuses = run(packs, 2, control);

    // Stop may leave packs Stopped, Waiting or Finished, but never Failed or Aborted.
    for (const PackStatus& status : statuses)
        EXPECT_TRUE(status.state == PackState::Stopped || status.state == PackState::Waiting ||
                    status.state == PackState::Finished);
    for (const auto& [path, bytes] : treeOf(m_dir / "out")) {
        if (bytes.empty())
            continue; // a folder
        const std::string name = fs::path(path).filename().string();
        // An output's name, never a temporary's.
        ASSERT_TRUE(name.size() == 6 && name[0] == 'e' && std::isdigit(name[1]) != 0 &&
                    name.ends_with(".wav"))
            << path;
        // A name such as e3.wav gives entry 3 and its folder p1 gives pack 1, so the bytes must
        // equal that entry's full expected output, never a cut-off one.
        const int entry = name[1] - '0';
        const int pack = fs::path(path).parent_path().string().back() - '0';
        EXPECT_EQ(bytes,
                  test::expectedOutput(test::riffData(100 + 20000 * entry, pack * 10 + entry)));
    }
}

TEST_F(BatchRunTest, KeepsEveryEntryLineWithItsPercentage) {
    PackBuilder builder;
    builder.add("a.wav", test::riffData(100));
    builder.add("t.txt", test::taggedData("TEXT", 30));
    builder.writeTo(m_dir / "one.fpk");
    const std::vector<BatchPack> packs = {
        {utf8FromPath(m_dir / "one.fpk"), utf8FromPath(m_dir.path())}};
    BatchProgress progress(1, true);
    // Unlike run, which passes 0, the first option field is 1 here. With these options a.wav is
    // logged as Skipped, and the text entry gets one line for itself and one saying it is not WAV.
    runBatch(
        packs, {1, {}, 1}, progress, {[] { return false; }, [] { return false; }}, [] {},
        std::chrono::milliseconds(5));

    std::vector<std::string> lines;
    for (const LoggedLine& line : progress.takeLines(0))
        lines.push_back(line.percent + "|" + line.line);
    // The first line carries no percentage; both lines of entry 2 of 2 carry 100.0%.
    EXPECT_THAT(lines, ElementsAre("|1... Skipped (a.wav)", "100.0%|2... t.txt",
                                   "100.0%|2... Not Wav format (t.txt)"));
    // takeLines hands each line over once, so a second call finds none.
    EXPECT_THAT(progress.takeLines(0), IsEmpty());
    // Neither entry produced a file.
    EXPECT_EQ(progress.statuses()[0].filesWritten, 0);
}

} // namespace
} // namespace echorift
