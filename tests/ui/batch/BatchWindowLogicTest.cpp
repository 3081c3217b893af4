/*
 * Tests BatchWindowLogic, the batch window's behaviour without a toolkit, against a recording view
 * that keeps control states and logs what happens to the list, fields and dialogs. One
 * parameterised test checks which inputs take input, and which has focus, at four points: after
 * loading, while the first entry is held mid-read, just after abort, and after the end. Another
 * presses each button on a window loaded with the first pack, then compares the logged events and
 * the final list. Tokens such as <dir> and <out> in the expected text become real paths at run
 * time. Further tests cover the skip box and drops during a run.
 */
#include "ui/batch/BatchWindowLogic.h"
#include "support/HeldReads.h"
#include "support/MessageEvent.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "ui/command/PackChooser.h"
#include "ui/text/FailureDetail.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace echorift {
namespace {

// Abort falls out of the switch to the final return, so every enumerator yields a name for
// readable set comparisons.
const char* nameOf(BatchInput input) {
    switch (input) {
    case BatchInput::List:
        return "List";
    case BatchInput::Add:
        return "Add";
    case BatchInput::AddFolder:
        return "AddFolder";
    case BatchInput::Subfolders:
        return "Subfolders";
    case BatchInput::Remove:
        return "Remove";
    case BatchInput::OutputFolder:
        return "OutputFolder";
    case BatchInput::Browse:
        return "Browse";
    case BatchInput::SkipCheck:
        return "SkipCheck";
    case BatchInput::SkipCount:
        return "SkipCount";
    case BatchInput::OpenOutput:
        return "OpenOutput";
    case BatchInput::Extract:
        return "Extract";
    case BatchInput::Abort:
        break;
    }
    return "Abort";
}

// Copies each char into one char16_t, which suits ASCII text such as the row numbers it is used
// on.
std::u16string u16(const std::string& text) {
    return {text.begin(), text.end()};
}

/// A batch window without a toolkit: its controls' states as the logic left them, and in
/// `events`, in order, what the logic did with its list, fields and dialogs. Dialogs answer from
/// the script; wakes are counted, and the test has the logic finish the batch itself.
class RecordingBatchView final : public BatchView {
public:
    std::vector<std::u16string> rows;
    // These are the row indices selected in the list; removeSelectedPacks deletes exactly these.
    std::set<std::size_t> selected;
    std::u16string folderText;
    bool checked = false;
    bool withSubfolders = false;
    // The text in the skip count field, which the logic reads when a run starts.
    std::u16string skip = u"0";
    /// The paths the choosers give, in turn; empty when none is left (cancelled).
    std::deque<std::u16string> chosenFolders;
    std::deque<std::u16string> chosenFiles;
    MessageAnswer confirmAnswer = MessageAnswer::Ok;

    // An input missing from the map was never set. enabledInputs treats it as off, like one set to
    // false.
    std::map<BatchInput, bool> enabled;
    std::optional<BatchInput> focused;
    std::u16string abortCaption;
    std::vector<std::u16string> states;
    std::vector<std::u16string> events;
    std::atomic<int> wakes = 0;

    /// The inputs that take input now, by name.
    std::set<std::string> enabledInputs() const {
        std::set<std::string> names;
        for (const auto& [input, on] : enabled)
            if (on)
                names.insert(nameOf(input));
        return names;
    }

    std::vector<std::u16string> packPaths() const override { return rows; }
    void appendPacks(const std::vector<std::u16string>& packs) override {
        for (const std::u16string& pack : packs) {
            rows.push_back(pack);
            events.push_back(u"append " + pack);
        }
    }
    void removeSelectedPacks() override {
        // Erasing from the highest index down keeps the lower indices valid. For example, with {0,
        // 2}, row 2 goes first, then row 0.
        for (auto row = selected.rbegin(); row != selected.rend(); ++row)
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*row));
        selected.clear();
        events.push_back(u"remove selected");
    }
    bool anyPackSelected() const override { return !selected.empty(); }
    // Selecting replaces any earlier selection with this single row.
    void selectPack(std::size_t row) override {
        selected = {row};
        events.push_back(u"select " + u16(std::to_string(row)));
    }
    void showProgress(const std::vector<std::u16string>& rowStates, double) override {
        states = rowStates;
    }
    std::u16string outputFolderText() const override { return folderText; }
    void setOutputFolderText(std::u16string_view text) override {
        folderText = text;
        events.push_back(u"folder " + folderText);
    }
    bool skipChecked() const override { return checked; }
    bool subfoldersChecked() const override { return withSubfolders; }
    std::u16string skipText() const override { return skip; }
    void enable(BatchInput input, bool on) override { enabled[input] = on; }
    // operator[] adds a false entry for an input never set, which enabledInputs then skips.
    void focus(BatchInput input) override {
        // As a dialog does: a control without input takes no focus.
        if (input == BatchInput::List || enabled[input])
            focused = input;
    }
    void setAbortCaption(std::u16string_view caption) override { abortCaption = caption; }
    // Only a Confirm box takes the scripted answer; every other kind is answered Ok.
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override {
        events.push_back(test::messageEvent(kind, text));
        return kind == MessageKind::Confirm ? confirmAnswer : MessageAnswer::Ok;
    }
    std::u16string chooseFolder(std::u16string_view title) override {
        events.push_back(u"choose folder: " + std::u16string(title));
        return next(chosenFolders);
    }
    // Besides logging the start folder, this checks that the logic asks with the pack chooser's
    // title and two file filters.
    std::u16string chooseOpenFile(const OpenFileRequest& request) override {
        events.push_back(u"choose file in " + request.initialDirectory);
        EXPECT_EQ(request.title, packFileRequest({}).title);
        EXPECT_EQ(request.filters.size(), 2u);
        return next(chosenFiles);
    }
    void openFolder(const std::u16string& folder) override { events.push_back(u"open " + folder); }
    void wake() override { ++wakes; }

private:
    // Hands out the next scripted path. An empty script gives an empty string, which the logic
    // treats as a cancelled chooser.
    static std::u16string next(std::deque<std::u16string>& script) {
        if (script.empty())
            return {};
        std::u16string first = script.front();
        script.pop_front();
        return first;
    }
};

/// Two packs of two RIFF entries each, and a folder for the output.
struct BatchFiles {
    // deep is a copy of first inside sub/, so only a search that includes subfolders finds it.
    // empty is a folder with no packs.
    BatchFiles() {
        for (const auto& pack : {first, second}) {
            test::PackBuilder builder;
            builder.add("one.wav", test::riffData(100, 1));
            builder.add("two.wav", test::riffData(200, 2));
            builder.writeTo(pack);
        }
        std::filesystem::create_directories(deep.parent_path());
        std::filesystem::copy_file(first, deep);
        std::filesystem::create_directory(dir / "empty");
    }
    test::TempDir dir;
    std::filesystem::path first = dir / "first.fpk";
    std::filesystem::path second = dir / "second.fpk";
    std::filesystem::path deep = dir / "sub" / "deep.fpk";
    std::filesystem::path out = dir / "out";
};

/// When the controls are looked at.
enum class Phase {
    Loaded,   ///< the window as opened
    Running,  ///< while the first entry is in hand
    Aborting, ///< just after the abort button, while the entry in hand is finished
    Ended,    ///< after the batch's end has been shown
};

struct InputsCase {
    const char* name;
    Phase phase;
    bool rowSelected;
    bool skipChecked;
    bool folderThere;
    std::set<std::string> enabled;
    // Compared against nameOf of the focused input, for example "Extract".
    const char* focused;
    // This is the abort button's normal caption. It changes only in the aborting phase.
    std::u16string abortCaption = u"中断";
};

void PrintTo(const InputsCase& value, std::ostream* out) {
    *out << value.name;
}

class BatchWindowInputs : public ::testing::TestWithParam<InputsCase> {};

TEST_P(BatchWindowInputs, TakeInputAsTheRunGoes) {
    const InputsCase& c = GetParam();
    BatchFiles files;
    if (c.folderThere)
        std::filesystem::create_directory(files.out);
    RecordingBatchView view;
    view.folderText = files.out.u16string();
    view.checked = c.skipChecked;
    test::HeldReads entryReads(100);
    // The first entry read is held, so the Running and Aborting phases can be looked at while the
    // run is mid-entry.
    BatchWindowLogic logic(view, u"default", entryReads.fileSystem, 1);
    logic.load({files.first.u16string(), files.second.u16string()});
    if (c.rowSelected) {
        view.selected = {1};
        // The selection was changed behind the logic's back, so it must be told before Remove can
        // take input.
        logic.selectionOrFolderChanged();
    }

    std::set<std::string> enabled;
    std::optional<BatchInput> focused;
    std::u16string caption;
    // Snapshots the view at the chosen phase, because later phases change it.
    const auto look = [&] {
        enabled = view.enabledInputs();
        focused = view.focused;
        caption = view.abortCaption;
    };
    if (c.phase == Phase::Loaded) {
        look();
    } else {
        logic.extractClicked();
        ASSERT_TRUE(logic.running());
        entryReads.whileHeld([&] {
            if (c.phase == Phase::Running)
                look();
            logic.abortClicked();
            if (c.phase == Phase::Aborting)
                look();
            // While the entry is still in hand, the window may not close, even after abort.
            EXPECT_FALSE(logic.mayClose());
        });
        // The window may close only after finish has ended the run.
        logic.finish();
        EXPECT_FALSE(logic.running());
        EXPECT_TRUE(logic.mayClose());
        if (c.phase == Phase::Ended)
            look();
    }

    EXPECT_EQ(enabled, c.enabled);
    ASSERT_TRUE(focused.has_value());
    EXPECT_STREQ(nameOf(*focused), c.focused);
    EXPECT_EQ(caption, c.abortCaption);
}

// While loaded, Remove needs a selected row, SkipCount needs the box checked, and OpenOutput needs
// the folder to exist. While running, only Abort takes input. While aborting, nothing does and
// focus goes to the list, with the caption changed. After the end, everything but Abort comes
// back, and SkipCount still follows the box.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchWindowInputs,
    ::testing::Values(
        InputsCase{.name = "LoadedNothingSelectedSkipOffFolderThere",
                   .phase = Phase::Loaded,
                   .rowSelected = false,
                   .skipChecked = false,
                   .folderThere = true,
                   .enabled = {"Add", "AddFolder", "Subfolders", "OutputFolder", "Browse",
                               "SkipCheck", "OpenOutput", "Extract"},
                   .focused = "Extract"},
        InputsCase{.name = "LoadedRowSelectedSkipOnFolderMissing",
                   .phase = Phase::Loaded,
                   .rowSelected = true,
                   .skipChecked = true,
                   .folderThere = false,
                   .enabled = {"Add", "AddFolder", "Subfolders", "Remove", "OutputFolder", "Browse",
                               "SkipCheck", "SkipCount", "Extract"},
                   .focused = "Extract"},
        InputsCase{.name = "RunningTakesEverythingButAbort",
                   .phase = Phase::Running,
                   .rowSelected = true,
                   .skipChecked = true,
                   .folderThere = true,
                   .enabled = {"Abort"},
                   .focused = "Abort"},
        InputsCase{.name = "AbortingTakesAbortTooAndTheListHasTheFocus",
                   .phase = Phase::Aborting,
                   .rowSelected = true,
                   .skipChecked = false,
                   .folderThere = true,
                   .enabled = {},
                   .focused = "List",
                   .abortCaption = u"中断中..."},
        InputsCase{.name = "EndedGivesEverythingBackButAbort",
                   .phase = Phase::Ended,
                   .rowSelected = true,
                   .skipChecked = true,
                   .folderThere = true,
                   .enabled = {"Add", "AddFolder", "Subfolders", "Remove", "OutputFolder", "Browse",
                               "SkipCheck", "SkipCount", "OpenOutput", "Extract"},
                   .focused = "Extract"},
        InputsCase{.name = "EndedSkipOffKeepsTheCountWithoutInput",
                   .phase = Phase::Ended,
                   .rowSelected = false,
                   .skipChecked = false,
                   .folderThere = true,
                   .enabled = {"Add", "AddFolder", "Subfolders", "OutputFolder", "Browse",
                               "SkipCheck", "OpenOutput", "Extract"},
                   .focused = "Extract"}),
    [](const auto& info) { return std::string(info.param.name); });

/// What a button does: the view's events from a loaded window with the first pack listed, and
/// the list after. "<dir>" stands for the files' folder, "<first>" and "<second>" for the packs,
/// "<out>" for the output folder, "<cwd>" for the current folder.
struct ButtonCase {
    const char* name;
    // A captureless lambda, so each case can store it as a plain function pointer.
    void (*press)(BatchWindowLogic&, RecordingBatchView&);
    std::vector<std::u16string> chosenFolders = {};
    std::vector<std::u16string> chosenFiles = {};
    // The output field's text; the default is the output folder itself.
    std::u16string folderText = u"<out>";
    bool folderThere = true;
    std::vector<std::u16string> events = {};
    // The expected list after the press; the default is the first pack alone.
    std::vector<std::u16string> rows = {u"<first>"};
};

void PrintTo(const ButtonCase& value, std::ostream* out) {
    *out << value.name;
}

class BatchWindowButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(BatchWindowButtons, DoWhatTheySay) {
    const ButtonCase& c = GetParam();
    BatchFiles files;
    if (c.folderThere)
        std::filesystem::create_directory(files.out);
    // The system's own words for a missing file, whichever system runs the test.
    const std::u16string missingReason =
        systemReason(localFileSystem().identify(files.dir / "missing.fpk").error);
    // Replaces every occurrence of each token, resuming each search at the start of the path just
    // put in.
    const auto fill = [&](std::u16string text) {
        for (const auto& [token, path] :
             {std::pair{u"<dir>", files.dir.path().u16string()},
              std::pair{u"<first>", files.first.u16string()},
              std::pair{u"<second>", files.second.u16string()},
              std::pair{u"<deep>", files.deep.u16string()},
              std::pair{u"<out>", files.out.u16string()}, std::pair{u"<cwd>", currentFolder()},
              std::pair{u"<missing reason>", missingReason}}) {
            const std::u16string name(token);
            for (auto at = text.find(name); at != std::u16string::npos; at = text.find(name, at))
                text.replace(at, name.size(), path);
        }
        return text;
    };
    RecordingBatchView view;
    view.folderText = fill(c.folderText);
    for (const std::u16string& folder : c.chosenFolders)
        view.chosenFolders.push_back(fill(folder));
    for (const std::u16string& file : c.chosenFiles)
        view.chosenFiles.push_back(fill(file));
    // The default folder is the output folder, so opening with an empty field still shows <out>.
    BatchWindowLogic logic(view, files.out.u16string(), localFileSystem(), 1);
    logic.load({files.first.u16string()});
    // Drops load's own events, so each case's expected list starts at the press.
    view.events.clear();

    c.press(logic, view);
    // finish is called for every button, including those that start no run.
    logic.finish();

    std::vector<std::u16string> events;
    for (const std::u16string& event : c.events)
        events.push_back(fill(event));
    EXPECT_EQ(view.events, events);
    std::vector<std::u16string> rows;
    for (const std::u16string& row : c.rows)
        rows.push_back(fill(row));
    EXPECT_EQ(view.rows, rows);
}

const std::u16string FolderTitle = u"choose folder: 出力先のフォルダを選択してください";
const std::u16string PackFolderTitle = u"choose folder: パックのあるフォルダを選択してください";

// Browse strips spaces but not the tab from the chosen path: "  <dir>\t " becomes "<dir>\t". Add
// folder appends only packs not yet listed, and the current folder is where the file chooser
// starts.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchWindowButtons,
    ::testing::Values(
        ButtonCase{
            .name = "AddStartsInTheCurrentFolderAndTakesThePackChosen",
            .press = [](BatchWindowLogic& logic, RecordingBatchView&) { logic.addClicked(); },
            .chosenFiles = {u"<second>"},
            .events = {u"choose file in <cwd>", u"append <second>"},
            .rows = {u"<first>", u"<second>"}},
        ButtonCase{
            .name = "AddCancelledAddsNothing",
            .press = [](BatchWindowLogic& logic, RecordingBatchView&) { logic.addClicked(); },
            .events = {u"choose file in <cwd>"}},
        ButtonCase{
            .name = "AddFolderTakesItsPacksNotListedYet",
            .press = [](BatchWindowLogic& logic, RecordingBatchView&) { logic.addFolderClicked(); },
            .chosenFolders = {u"<dir>"},
            .events = {PackFolderTitle, u"append <second>"},
            .rows = {u"<first>", u"<second>"}},
        ButtonCase{.name = "AddFolderTakesSubfoldersWhenChecked",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView& view) {
                           // The box is read when the button is pressed. With it on, sub/deep.fpk
                           // joins after second.fpk, while first.fpk, which is already listed, is
                           // left out.
                           view.withSubfolders = true;
                           logic.addFolderClicked();
                       },
                   .chosenFolders = {u"<dir>"},
                   .events = {PackFolderTitle, u"append <second>", u"append <deep>"},
                   .rows = {u"<first>", u"<second>", u"<deep>"}},
        ButtonCase{
            .name = "AFolderWithoutPacksSaysSo",
            .press = [](BatchWindowLogic& logic, RecordingBatchView&) { logic.addFolderClicked(); },
            .chosenFolders = {u"<dir>/empty"},
            .events = {PackFolderTitle, u"Error: このフォルダにはパック (*.fpk) "
                                        u"がありません。\n<dir>/empty"}},
        ButtonCase{.name = "RemoveTakesTheSelectedRows",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView& view) {
                           view.selected = {0};
                           logic.selectionOrFolderChanged();
                           EXPECT_TRUE(view.enabled[BatchInput::Remove]);
                           logic.removeClicked();
                           // The only row is gone and nothing is selected, so Remove loses input
                           // again.
                           EXPECT_FALSE(view.enabled[BatchInput::Remove]);
                       },
                   .events = {u"remove selected"},
                   .rows = {}},
        ButtonCase{
            .name = "BrowsePutsTheFolderInTrimmed",
            .press = [](BatchWindowLogic& logic, RecordingBatchView&) { logic.browseClicked(); },
            .chosenFolders = {u"  <dir>\t "},
            .events = {FolderTitle, u"folder <dir>\t"}},
        ButtonCase{.name = "BrowseCancelledOrBlankLeavesTheField",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView&) {
                           // The first browse gets a blank path and the second finds the script
                           // empty. Neither changes the field.
                           logic.browseClicked();
                           logic.browseClicked();
                       },
                   .chosenFolders = {u"   "},
                   .events = {FolderTitle, FolderTitle}},
        ButtonCase{.name = "OpenOutputShowsTheFolder",
                   .press = [](BatchWindowLogic& logic,
                               RecordingBatchView&) { logic.openOutputClicked(); },
                   .folderText = u"  <out>  ",
                   .events = {u"open <out>"}},
        ButtonCase{.name = "OpenOutputOfAnEmptyFieldShowsTheDefaultFolder",
                   .press = [](BatchWindowLogic& logic,
                               RecordingBatchView&) { logic.openOutputClicked(); },
                   .folderText = u"",
                   .events = {u"open <out>"}},
        ButtonCase{.name = "OpenOutputOfAMissingFolderShowsNothingAndGreysOut",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView& view) {
                           // Set on first, so the test can see the logic take it away when the
                           // folder turns out to be missing.
                           view.enabled[BatchInput::OpenOutput] = true;
                           logic.openOutputClicked();
                           EXPECT_FALSE(view.enabled[BatchInput::OpenOutput]);
                       },
                   .folderThere = false},
        ButtonCase{.name = "DropsJoinTheList",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView& view) {
                           // A pack listed already, or given twice, is taken once.
                           logic.dropped({view.rows.front(), view.rows.front()});
                           logic.dropped({view.rows.front()});
                           // chosenFiles here only carries the second pack's path; no chooser
                           // opens. Only second.fpk is new, so it is the one append.
                           logic.dropped({view.rows.front(), view.chosenFiles.front()});
                       },
                   .chosenFiles = {u"<second>"},
                   .events = {u"append <second>"},
                   .rows = {u"<first>", u"<second>"}},
        ButtonCase{.name = "AMissingPackIsNamedAndSelected",
                   .press =
                       [](BatchWindowLogic& logic, RecordingBatchView& view) {
                           // The new row names a file that does not exist. The check before the
                           // run fails on row 1, selects it and gives the list focus, and no run
                           // starts.
                           view.rows.push_back(view.rows.front() + u".missing");
                           logic.extractClicked();
                           EXPECT_EQ(view.focused, BatchInput::List);
                           EXPECT_FALSE(logic.running());
                       },
                   .events = {u"Error: ターゲットファイルが見つかりません。\n<first>."
                              u"missing\n(<missing reason>)",
                              u"select 1"},
                   .rows = {u"<first>", u"<first>.missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count field takes input only while the box is checked. With skip 1, the single pack writes
// just two.wav, and its row reads done with 1 file.
TEST(BatchWindowSkip, TheBoxGivesTheCountInputAndTheRunSkipsThatMany) {
    BatchFiles files;
    std::filesystem::create_directory(files.out);
    RecordingBatchView view;
    view.folderText = files.out.u16string();
    BatchWindowLogic logic(view, u"default", localFileSystem(), 1);
    logic.load({files.first.u16string()});
    EXPECT_FALSE(view.enabled[BatchInput::SkipCount]);
    view.checked = true;
    logic.skipClicked();
    EXPECT_TRUE(view.enabled[BatchInput::SkipCount]);
    view.skip = u"1";

    logic.extractClicked();
    logic.finish();

    EXPECT_EQ(view.states, (std::vector<std::u16string>{u"完了 1 個"}));
    EXPECT_FALSE(std::filesystem::exists(files.out / "one.wav"));
    EXPECT_TRUE(std::filesystem::exists(files.out / "two.wav"));
    EXPECT_GT(view.wakes, 0);

    view.checked = false;
    logic.skipClicked();
    EXPECT_FALSE(view.enabled[BatchInput::SkipCount]);
}

// The drop arrives while the first entry read is held, so the logic is still running and must
// ignore it. The list is unchanged after the run.
TEST(BatchWindowDrop, NothingLandsWhileABatchRuns) {
    BatchFiles files;
    std::filesystem::create_directory(files.out);
    RecordingBatchView view;
    view.folderText = files.out.u16string();
    test::HeldReads entryReads(100);
    BatchWindowLogic logic(view, u"default", entryReads.fileSystem, 1);
    logic.load({files.first.u16string()});
    logic.extractClicked();
    entryReads.whileHeld([&] { logic.dropped({files.second.u16string()}); });
    logic.finish();
    EXPECT_EQ(view.rows, (std::vector<std::u16string>{files.first.u16string()}));
}

} // namespace
} // namespace echorift
