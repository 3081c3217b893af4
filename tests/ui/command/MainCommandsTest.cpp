/*
 * Exercises the main-window command functions against a window that writes each call it receives
 * as a text event. The commands covered are dropping paths, opening the output folder, handing
 * over a second start's arguments, opening a batch or the contents list, and extracting chosen
 * entries. Each test sets the recorder's fields, calls one or two commands and compares the whole
 * event list, so both the window methods used and their order are checked. Drops run through a
 * parameterised table, while the contents and extraction tests write real pack files in a
 * temporary folder for the pack check to read.
 */
#include "ui/command/MainCommands.h"
#include "support/RecordingStartWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {
namespace {

/// The main window without a toolkit: its fields as the test sets them, and in `events`, in
/// order, what the commands did with it.
class RecordingMainWindow final : public test::RecordingStartWindow<MainWindow> {
public:
    RecordingMainWindow() : RecordingStartWindow(u"Text2") {}

    // Returned by packPath(); tests put the pack path the commands read here.
    std::u16string Text1;
    // Returned by takesInput(); false makes the window act as if a run is under way, so drops land
    // nothing and a handed pack is not put in.
    bool input = true;
    // Every request startRun received, in order, so a test can inspect what an extraction asked
    // for.
    std::vector<ExtractionRequest> runs;

    std::u16string packPath() const override { return Text1; }
    void focusPackPath() override { events.push_back(u"focus Text1"); }
    void setRunning(bool running) override {
        events.push_back(running ? u"input off" : u"input on");
    }
    // Records the request and returns a default RunSummary, so nothing is really extracted.
    RunSummary startRun(const ExtractionRequest& request) override {
        events.push_back(u"run");
        runs.push_back(request);
        return {};
    }
    void showStatus(std::u16string_view) override {}
    void raise() override { events.push_back(u"raise"); }
    bool takesInput() const override { return input; }
    // The pack field is written as Text1 and any other field as Text2, the names the expected
    // events use.
    void putDroppedPath(PathField field, std::u16string_view path) override {
        events.push_back((field == PathField::Pack ? u"Text1 <- " : u"Text2 <- ") +
                         std::u16string(path));
    }
    // Folds the batch into one event with each path bracketed so edge spaces stay visible: packs
    // {"/p/a.fpk", " /p/b.fpk"} and folder " out " give "batch [/p/a.fpk] [ /p/b.fpk] into [ out
    // ]".
    void showBatch(const std::vector<std::u16string>& packs,
                   std::u16string_view outputFolder) override {
        std::u16string event = u"batch";
        for (const std::u16string& pack : packs)
            event += u" [" + pack + u"]";
        events.push_back(event + u" into [" + std::u16string(outputFolder) + u"]");
    }
    void showContents(const std::u16string& packPath) override {
        events.push_back(u"contents of " + packPath);
    }
    void updateOpenOutputItem() override { events.push_back(u"open output updated"); }
    // Records the attempt, then reports folderOpens; false makes openOutputFolder show an error.
    bool openFolder(const std::u16string& folder) override {
        events.push_back(u"open " + folder);
        return folderOpens;
    }
    bool folderOpens = true;
};

// One drop: the field it lands on, the dropped paths, whether the window takes input, and the
// events expected; the empty default means nothing should happen.
struct DropCase {
    const char* name;
    PathField field;
    std::vector<std::u16string> paths;
    bool input = true;
    std::vector<std::u16string> events = {};
};

// Lets gtest print a case by its name alone.
void PrintTo(const DropCase& value, std::ostream* out) {
    *out << value.name;
}

class MainWindowDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(MainWindowDrop, PutsThePathInOrMakesABatch) {
    const DropCase& c = GetParam();
    RecordingMainWindow window;
    // The output folder keeps its spaces, showing that a batch gets the folder exactly as the
    // window gives it.
    window.folder = u" out ";
    window.input = c.input;
    dropOnPathField(window, c.field, c.paths);
    EXPECT_EQ(window.events, c.events);
}

// Read from the rows: one dropped path loses edge spaces but keeps the tab; several on the pack
// field make a batch of the non-empty paths, untrimmed, followed by an open-output update; the
// output folder takes only the first path and nothing if it is empty; no input lands nothing.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowDrop,
    ::testing::Values(
        DropCase{.name = "OnePackGoesInTrimmed",
                 .field = PathField::Pack,
                 .paths = {u"  /p/a b.fpk\t "},
                 .events = {u"Text1 <- /p/a b.fpk\t"}},
        DropCase{.name = "OneFolderGoesIn",
                 .field = PathField::OutputFolder,
                 .paths = {u"/out"},
                 .events = {u"Text2 <- /out"}},
        DropCase{.name = "SeveralOnThePackPathMakeABatchIntoTheOutputFolder",
                 .field = PathField::Pack,
                 .paths = {u"/p/a.fpk", u" /p/b.fpk"},
                 .events = {u"batch [/p/a.fpk] [ /p/b.fpk] into [ out ]", u"open output updated"}},
        DropCase{.name = "ItemsThatAreNoFilesStayOutOfTheBatch",
                 .field = PathField::Pack,
                 .paths = {u"", u"/p/b.fpk", u""},
                 .events = {u"batch [/p/b.fpk] into [ out ]", u"open output updated"}},
        DropCase{.name = "SeveralOnTheOutputFolderPutTheFirstIn",
                 .field = PathField::OutputFolder,
                 .paths = {u"/x", u"/y"},
                 .events = {u"Text2 <- /x"}},
        DropCase{.name = "AFirstItemThatIsNoFileLandsNothing",
                 .field = PathField::OutputFolder,
                 .paths = {u"", u"/y"}},
        DropCase{.name = "ABlankPathLandsNothing", .field = PathField::Pack, .paths = {u"   "}},
        DropCase{.name = "AnEmptyListLandsNothing", .field = PathField::Pack, .paths = {}},
        DropCase{.name = "NothingLandsWhileTheWindowTakesNoInput",
                 .field = PathField::Pack,
                 .paths = {u"/p/a.fpk", u"/p/b.fpk"},
                 .input = false},
        DropCase{.name = "NothingLandsInTheFieldEither",
                 .field = PathField::OutputFolder,
                 .paths = {u"/out"},
                 .input = false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call updates the open-output item before trying to open; when opening fails the error
// message names the folder on the line below.
TEST(MainWindowOpenFolder, OpensTheOutputFolderOrSaysThatNothingCan) {
    test::TempDir dir;
    const std::u16string folder = dir.path().u16string();
    RecordingMainWindow window;
    window.folder = folder;
    openOutputFolder(window);
    window.folderOpens = false;
    openOutputFolder(window);
    EXPECT_EQ(window.events, (std::vector<std::u16string>{
                                 u"open output updated", u"open " + folder, u"open output updated",
                                 u"open " + folder,
                                 u"Error: フォルダを開くプログラムが見つかりません。\n" + folder}));
}

// Only a non-blank path is handed over; a path with non-ASCII characters and spaces passes, empty
// or all-space text does not.
TEST(SecondStart, OnlyAPackPathIsHandedOver) {
    EXPECT_TRUE(handsOverArguments(u"/home/ゆき/ボイス パック/a.fpk"));
    EXPECT_FALSE(handsOverArguments(u""));
    EXPECT_FALSE(handsOverArguments(u"   "));
}

// The handed pack goes into the pack field before the raise; while a run lasts the field is left
// alone but the window still comes to the front.
TEST(SecondStart, TheHandedPackFillsThePackPathUnlessARunLastsAndTheWindowComesToTheFront) {
    const std::u16string pack = u"C:\\ユーザー\\ボイス パック\\第 1 章.fpk";
    RecordingMainWindow window;
    takeHandedArguments(window, pack);
    EXPECT_EQ(window.events, (std::vector<std::u16string>{u"Text1 <- " + pack, u"raise"}));

    RecordingMainWindow running;
    running.input = false;
    takeHandedArguments(running, pack);
    EXPECT_EQ(running.events, (std::vector<std::u16string>{u"raise"}));
}

TEST(MainWindowBatch, OpensOverTheMainWindowThenTheOpenItemIsBroughtUpToDate) {
    RecordingMainWindow window;
    window.folder = u"/out";
    // An empty list still shows the batch, with no packs, into the window's folder.
    openBatch(window, {});
    EXPECT_EQ(window.events,
              (std::vector<std::u16string>{u"batch into [/out]", u"open output updated"}));
}

TEST(MainWindowContents, OpensOnlyForAPackThatPassesItsCheck) {
    test::TempDir dir;
    // The temporary stream closes at once and leaves a zero-byte file.
    std::ofstream(dir / "empty.fpk").close();
    std::ofstream(dir / "voice.fpk", std::ios::binary) << 'x';
    const std::u16string pack = (dir / "voice.fpk").u16string();
    struct Case {
        std::u16string Text1;
        std::vector<std::u16string> events;
    };
    // An empty path and a zero-byte file each give their message and return focus to the pack
    // field; the one-byte pack opens the contents list.
    const Case cases[] = {
        {u"", {u"Error: ターゲットファイル名を入力してください。", u"focus Text1"}},
        {(dir / "empty.fpk").u16string(),
         {u"Error: ターゲットファイルにはデータがありません。", u"focus Text1"}},
        {pack, {u"contents of " + pack}},
    };
    for (const Case& c : cases) {
        RecordingMainWindow window;
        window.Text1 = c.Text1;
        openContents(window);
        EXPECT_EQ(window.events, c.events);
    }
}

TEST(MainWindowContents, TheChosenEntriesRunWithoutSkipping) {
    test::TempDir dir;
    std::ofstream(dir / "voice.fpk", std::ios::binary) << 'x';
    RecordingMainWindow over;
    over.Text1 = (dir / "voice.fpk").u16string();
    over.folder = dir.path().u16string();
    EntrySelection chosen;
    chosen.addIndex(2);
    // Entry 2 alone is chosen, so the one run must carry it and no skip count.
    extractChosenEntries(over, chosen);
    ASSERT_EQ(over.runs.size(), 1u);
    EXPECT_EQ(over.runs[0].nSkip, 0);
    EXPECT_TRUE(over.runs[0].entries.chooses(2, "b.wav"));
    EXPECT_FALSE(over.runs[0].entries.chooses(1, "a.wav"));
}

} // namespace
} // namespace echorift
