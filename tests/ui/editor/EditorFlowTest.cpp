// The contents window's editor, the same in both front ends: 置き換え... (through the dialog or a
// dropped file), 元に戻す, 名前を付けて保存... and closing with marks, with every failure the save
// can meet, driven through the shared edit commands on a window that records what it is told.
// The toolkits' own tests only show that their buttons reach these commands and that the marks
// reach their rows.
#include "RecordingEditor.h"
#include "pack/PackWriter.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/editor/EditCommands.h"
#include "ui/editor/PackEdits.h"
#include "ui/editor/PackFailureText.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/WindowTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Mono 16-bit PCM whose data chunk holds `soundBytes` bytes; the default rate of 8000 matches the
// pack's entries, while 44100 gives a differing format.
Bytes wave(std::size_t soundBytes, std::uint32_t rate = 8000) {
    return test::riffOf({test::formatChunk(WavePcm, 1, rate, 16),
                         test::dataChunk(static_cast<std::uint32_t>(soundBytes), soundBytes)});
}

/// What the user does in the contents window.
struct Step {
    enum Kind {
        Choose, ///< 置き換え... on entry `entry`, the dialog answering `file` (empty: cancelled).
        Drop,   ///< `file` dropped on entry `entry`.
        Undo,   ///< 元に戻す on entry `entry`.
        Save,   ///< 名前を付けて保存..., the dialog answering `file` (empty: cancelled).
        Close, ///< Closing the window, a question answered `answer`.
    };
    Kind kind;
    const char* file = "";
    // Entries count from 1, so the default 2 is b.wav; Close steps pass 0, which the test loop
    // maps to row 0 because it takes some row for every step.
    std::int32_t entry = 2;
    MessageAnswer answer = MessageAnswer::Ok;
};

// These helpers fill Step in member order (kind, file, entry, answer), leaving the rest at their
// defaults.
Step choose(const char* file, std::int32_t entry = 2) {
    return {Step::Choose, file, entry};
}
Step drop(const char* file, std::int32_t entry = 2) {
    return {Step::Drop, file, entry};
}
Step undo(std::int32_t entry = 2) {
    return {Step::Undo, "", entry};
}
Step save(const char* file) {
    return {Step::Save, file};
}
Step close(MessageAnswer answer) {
    return {Step::Close, "", 0, answer};
}

/// What goes wrong, made just before the first save (or, for the last two, the opening).
enum class Fault {
    None,
    AbortPressed,         ///< The progress window's abort is pressed at once.
    DiskFull,             ///< The disk takes 100 more bytes.
    ReadOnlyPack,         ///< The pack is made read-only.
    ReadOnlyFile,         ///< edited.fpk is a read-only file.
    FolderAtDestination,  ///< edited.fpk is a folder.
    PackChanged,          ///< Another pack takes the pack's place.
    PackUnreadable,       ///< Reading the pack's directory fails.
    ReplacementGone,      ///< same.wav is deleted.
    UnreadableWhenOpened, ///< Reading the pack's directory fails while the window opens.
    NoMemoryWhenOpened,   ///< Memory runs out while the window opens.
};

/// The system's reason a message names.
enum class Reason { None, NoSpace, ReadOnly, IsFolder, IoError, FileMissing };

/// A message box shown: its text, and the file and reason of its detail line.
struct Shown {
    MessageKind kind;
    std::u16string text;
    /// The file in the test's folder that the detail names; "" for no detail, "{pack}" for the
    /// pack as written over (the file that its links lead to).
    const char* file = "";
    Reason reason = Reason::None;
};

// One scenario: the steps to run, the fault to make, and what the window and the disk must show
// afterwards; any field left unset expects none.
struct EditorCase {
    const char* name;
    std::vector<Step> steps;
    Fault fault = Fault::None;
    std::vector<Shown> messages = {};
    /// The marks left: entry and file.
    std::vector<std::pair<std::int32_t, const char*>> marks = {};
    // Each replace or undo that changed a mark adds one, as the cases show; refused files and
    // cancelled choices add nothing.
    int marksShown = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
    int saves = 0;            ///< Saves run in the progress window.
    const char* written = ""; ///< The file that holds the new pack and is shown; "" for none.
    std::vector<bool> mayClose = {}; ///< What each close answered.
};

void PrintTo(const EditorCase& value, std::ostream* out) {
    *out << value.name;
}

// The expected warning for other.wav: the message, then the entry's 8000 Hz format and the file's
// 44100 Hz format, each on its own line after its label.
const std::u16string FormatWarning =
    std::u16string(texts::FormatDiffersMessage) + u"\n" + std::u16string(texts::EntryFormatLabel) +
    u"PCM 8000Hz 16bit 1ch\n" + std::u16string(texts::FileFormatLabel) + u"PCM 44100Hz 16bit 1ch";

// Turns a text constant into a string so it can sit in a Shown built with braces.
std::u16string text(std::u16string_view view) {
    return std::u16string(view);
}

class EditorFlow : public ::testing::TestWithParam<EditorCase> {
protected:
    // Every case starts from a two-entry pack (a.wav with 800 sound bytes, b.wav with 1600) and
    // four candidate files: same format, 44100 Hz, not RIFF, and empty. none.wav is never made.
    // m_rows is read before any fault, so the steps use the rows as the window first showed them.
    EditorFlow() {
        writePack({{"a.wav", 800}, {"b.wav", 1600}});
        m_rows = readPackContents(m_pack.u16string()).rows;
        write("same.wav", wave(4000));
        write("other.wav", wave(4000, 44100));
        write("text.wav", test::taggedData("OggS", 60));
        write("empty.wav", {});
    }
    // Gives back the owner permissions that the ReadOnlyPack fault removes, so the temporary
    // folder can be deleted; errors are ignored because most cases never changed them.
    ~EditorFlow() override {
        std::error_code ignored;
        fs::permissions(m_pack, fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // Records the size as written, so that a marked row's shown size can be checked against the
    // file.
    void write(const std::string& name, const Bytes& bytes) {
        test::writeFileBytes(m_dir / name, bytes);
        m_sizes[name] = static_cast<std::int32_t>(bytes.size());
    }

    // Rewrites the pack in place; the PackChanged fault uses this to put a different pack at the
    // same path.
    void writePack(const std::vector<std::pair<const char*, std::size_t>>& entries) const {
        test::PackBuilder pack;
        for (const auto& [name, bytes] : entries)
            pack.add(name, wave(bytes));
        pack.writeTo(m_pack);
    }

    /// The path a case names by its file name.
    fs::path path(const char* file) const { return m_dir / pathFromUtf8(file); }

    // Maps a case's Reason to the error code whose text the detail line should end with.
    std::error_code reasonOf(Reason reason) const {
        switch (reason) {
        case Reason::None:
            break;
        case Reason::NoSpace:
            return std::make_error_code(std::errc::no_space_on_device);
        case Reason::ReadOnly:
            return refusalError(Refusal::ReadOnly);
        case Reason::IsFolder:
            return refusalError(Refusal::IsFolder);
        case Reason::IoError:
            return std::make_error_code(std::errc::io_error);
        case Reason::FileMissing:
            // As the system tells it.
            return localFileSystem().openForReading(m_dir / "none.wav").error;
        }
        return {};
    }

    // Builds the detail a message should carry: the file's path, then, when a reason is given, a
    // new line with the system's reason in parentheses. "{pack}" goes through canonical, so it
    // names the real file behind any links.
    std::u16string detailOf(const Shown& shown) const {
        const std::string_view file = shown.file;
        if (file.empty())
            return {};
        std::u16string detail =
            (file == "{pack}" ? fs::canonical(m_pack) : path(shown.file)).u16string();
        if (const std::error_code error = reasonOf(shown.reason))
            detail += u"\n(" + pathFromUtf8(reasonText(error)).u16string() + u")";
        return detail;
    }

    /// Makes `fault`, at the first save.
    void makeFault(Fault fault) {
        // The two faults that strike at opening are made in the test body while PackEdits is
        // built, so nothing is done for them here.
        switch (fault) {
        case Fault::None:
        case Fault::UnreadableWhenOpened:
        case Fault::NoMemoryWhenOpened:
            break;
        case Fault::AbortPressed:
            m_window.abortSave = true;
            break;
        case Fault::DiskFull:
            m_files.spaceLeft = 100;
            break;
        case Fault::ReadOnlyPack:
            fs::permissions(m_pack, fs::perms::owner_read);
            break;
        case Fault::ReadOnlyFile:
            test::writeFileBytes(path("edited.fpk"), {'o', 'l', 'd'});
            fs::permissions(path("edited.fpk"), fs::perms::owner_read);
            break;
        case Fault::FolderAtDestination:
            fs::create_directory(path("edited.fpk"));
            break;
        case Fault::PackChanged:
            // The same first entry but a different second, so the pack on disk no longer matches
            // the one the marks were made against.
            writePack({{"a.wav", 800}, {"c.wav", 2400}});
            break;
        case Fault::PackUnreadable:
            m_files.unreadableAt = 10;
            break;
        case Fault::ReplacementGone:
            fs::remove(path("same.wav"));
            break;
        }
    }

    /// The pack the writer makes of the marks, written elsewhere.
    Bytes reference(const PackEdits& edits) const {
        // Plans and writes the current marks directly through PackWriter into a second folder,
        // giving the bytes a successful save must reproduce. The loop takes these bytes before
        // making the fault, since faults change the pack or the disk.
        PackWriter writer(m_pack);
        EXPECT_FALSE(writer.plan(edits.replacements()));
        EXPECT_FALSE(writer.writeTo(m_elsewhere / "reference.fpk"));
        return test::readFileBytes(m_elsewhere / "reference.fpk").value_or(Bytes{});
    }

    test::TempDir m_dir;
    test::TempDir m_elsewhere;
    fs::path m_pack = m_dir / "sounds.fpk";
    std::vector<ContentsRow> m_rows;
    test::FaultyFileSystem m_files;
    test::RecordingEditor m_window;
    std::map<std::string, std::int32_t> m_sizes; ///< Of each file made, as it was made.
};

TEST_P(EditorFlow, TellsTheWindowWhatToShowAndWritesWhatTheWriterWrites) {
    const EditorCase& param = GetParam();
    // Faults meant for opening are active only while PackEdits reads the pack and are cleared
    // right after, so the later save can only report the failure PackEdits kept from opening.
    if (param.fault == Fault::UnreadableWhenOpened)
        m_files.unreadableAt = 10;
    if (param.fault == Fault::NoMemoryWhenOpened)
        m_files.onRead = [](std::size_t) { throw std::bad_alloc(); };
    PackEdits edits(m_pack.u16string(), m_files);
    m_files.unreadableAt.reset();
    m_files.onRead = nullptr;

    std::vector<bool> mayClose;
    bool saved = false;
    std::optional<Bytes> expected;
    std::set<std::string> namesBefore;
    std::optional<Bytes> packBefore;
    for (const Step& step : param.steps) {
        // Steps name entries from 1; Close steps carry 0 and take row 0, which they never use.
        const ContentsRow& row =
            m_rows[static_cast<std::size_t>(step.entry > 0 ? step.entry - 1 : 0)];
        // An empty file name stands for a dialog that was cancelled.
        const std::u16string file = *step.file == '\0' ? u"" : path(step.file).u16string();
        switch (step.kind) {
        case Step::Choose:
            // The dialog's answer is queued before the command runs, since the command asks the
            // window for a file during the call.
            m_window.openFiles.push_back(file);
            replaceEntry(m_window, edits, row);
            break;
        case Step::Drop:
            replaceEntry(m_window, edits, row, file);
            break;
        case Step::Undo:
            // Undo takes a list of entries; each step passes just one.
            undoReplacements(m_window, edits, {step.entry});
            break;
        case Step::Save:
            // The expected bytes come from the marks as they stand at the first save, before its
            // fault is made, and only for cases that expect a written file.
            if (!saved && !edits.empty() && *param.written != '\0')
                expected = reference(edits);
            if (!saved)
                makeFault(param.fault);
            saved = true;
            // Snapshots the folder's names and the pack's bytes just before this save, so the end
            // of the test can show that a failed save left both alone.
            namesBefore = test::fileNamesIn(m_dir.path());
            packBefore = test::readFileBytes(m_pack);
            m_window.saveFiles.push_back(file);
            saveEdits(m_window, edits);
            break;
        case Step::Close:
            // The answer is queued for this close alone and cleared afterwards, so a close that
            // asked nothing leaves no answer behind for the next one.
            m_window.answers.push_back(step.answer);
            mayClose.push_back(mayDiscardMarks(m_window, edits));
            m_window.answers.clear();
            break;
        }
    }

    // What the window was told.
    ASSERT_EQ(m_window.messages.size(), param.messages.size());
    for (std::size_t i = 0; i < param.messages.size(); ++i) {
        EXPECT_EQ(m_window.messages[i].kind, param.messages[i].kind) << i;
        EXPECT_EQ(m_window.messages[i].text, param.messages[i].text) << i;
        EXPECT_EQ(m_window.messages[i].detail, detailOf(param.messages[i])) << i;
    }
    EXPECT_EQ(m_window.marksShown, param.marksShown);
    EXPECT_EQ(mayClose, param.mayClose);
    ASSERT_EQ(m_window.openRequests.size(), static_cast<std::size_t>(param.openDialogs));
    for (const OpenFileRequest& request : m_window.openRequests)
        EXPECT_EQ(request.initialDirectory, m_dir.path().u16string());
    ASSERT_EQ(m_window.saveRequests.size(), static_cast<std::size_t>(param.saveDialogs));
    for (const SaveFileRequest& request : m_window.saveRequests)
        EXPECT_EQ(request.initialPath, m_pack.u16string());
    EXPECT_EQ(m_window.saves, param.saves);

    // The marks, as the rows show them and play them.
    for (const ContentsRow& row : m_rows) {
        const auto mark = std::find_if(param.marks.begin(), param.marks.end(),
                                       [&](const auto& m) { return m.first == row.index; });
        if (mark == param.marks.end()) {
            EXPECT_EQ(edits.markOf(row.index), nullptr) << row.index;
            EXPECT_EQ(&edits.shownRow(row), &row);
            EXPECT_EQ(editedNameCellText(row, std::nullopt, edits), row.name);
            EXPECT_EQ(edits.soundSource(row), m_pack.u16string());
            continue;
        }
        const fs::path file = path(mark->second);
        ASSERT_NE(edits.markOf(row.index), nullptr) << row.index;
        EXPECT_EQ(edits.markOf(row.index)->file, file.u16string());
        EXPECT_EQ(edits.shownRow(row).name, row.name);
        EXPECT_EQ(edits.shownRow(row).size, m_sizes.at(mark->second));
        EXPECT_EQ(editedNameCellText(row, std::nullopt, edits), u"※ " + row.name);
        EXPECT_EQ(edits.soundSource(row), file.u16string());
        const std::optional<EntrySound> sound =
            playableSound(edits.soundSource(row), edits.shownRow(row));
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->packPath, file.u16string());
        // The file's sound starts after a 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte
        // data chunk header: 12 + 24 + 8 = 44.
        EXPECT_EQ(sound->dataStart, 44);
    }
    EXPECT_EQ(edits.empty(), param.marks.empty());

    // What the disk holds: the new pack where it was saved, and nothing else new.
    if (!saved)
        return;
    // When nothing should be written, the window opens nothing, the folder gains no names and the
    // pack's bytes are unchanged, even after an aborted or failed save.
    if (*param.written == '\0') {
        EXPECT_TRUE(m_window.opened.empty());
        EXPECT_EQ(test::fileNamesIn(m_dir.path()), namesBefore);
        EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
        return;
    }
    const fs::path written = path(param.written);
    // The written pack is opened once and matches the reference bytes; the progress window names
    // only that file and ends at 100.0%.
    EXPECT_EQ(m_window.opened, std::vector<std::u16string>{written.u16string()});
    EXPECT_EQ(test::readFileBytes(written), expected);
    EXPECT_EQ(m_window.progress.lines, std::vector<std::string>{param.written});
    ASSERT_FALSE(m_window.progress.percents.empty());
    EXPECT_EQ(m_window.progress.percents.back(), "100.0%");
    // Exactly one name may be added, so no temporary file is left behind; when the pack itself is
    // the target, the name already exists and the set stays the same.
    std::set<std::string> namesAfter = namesBefore;
    namesAfter.insert(param.written);
    EXPECT_EQ(test::fileNamesIn(m_dir.path()), namesAfter);
    // Saving elsewhere leaves the original pack's bytes untouched.
    if (written != m_pack) {
        EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
    }
}

// Each case sets only what differs from the defaults. In the failure cases, `saves` counts
// progress-window runs: a changed pack, an unreadable pack, memory that ran out, or a missing
// replacement is found before the progress window opens, so `saves` stays 0 for those. Every
// failure keeps the marks.
const std::vector<EditorCase> Cases = {
    // 置き換え... and 元に戻す.
    {.name = "ReplaceMarksTheEntryWithTheChosenFile",
     .steps = {choose("same.wav")},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1},
    {.name = "UndoTakesTheMarkAway",
     .steps = {choose("same.wav"), undo()},
     .marksShown = 2,
     .openDialogs = 1},
    {.name = "ACancelledChoiceMarksNothing", .steps = {choose("")}, .openDialogs = 1},
    {.name = "ASecondFileTakesTheFirstOnesPlace",
     .steps = {choose("same.wav"), drop("other.wav", 2), drop("same.wav", 2)},
     .messages = {{MessageKind::Warning, FormatWarning, "other.wav"}},
     .marks = {{2, "same.wav"}},
     .marksShown = 3,
     .openDialogs = 1},
    {.name = "AFileOfAnotherFormatIsMarkedWithAWarningNamingBoth",
     .steps = {drop("other.wav", 1)},
     .messages = {{MessageKind::Warning, FormatWarning, "other.wav"}},
     .marks = {{1, "other.wav"}},
     .marksShown = 1},
    {.name = "AFileThatIsNoWaveIsRefusedByName",
     .steps = {drop("text.wav")},
     .messages = {{MessageKind::Error, text(texts::NotWaveReplacementMessage), "text.wav"}}},
    {.name = "AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason",
     .steps = {drop("none.wav")},
     .messages = {{MessageKind::Error, text(texts::UnreadableReplacementMessage), "none.wav",
                   Reason::FileMissing}}},
    {.name = "AnEmptyFileIsRefused",
     .steps = {choose("empty.wav", 1)},
     .messages = {{MessageKind::Error, text(texts::EmptyReplacementMessage), "empty.wav"}},
     .openDialogs = 1},
    // Closing.
    {.name = "ClosingWithoutMarksAsksNothing",
     .steps = {close(MessageAnswer::Cancel)},
     .mayClose = {true}},
    {.name = "ClosingWithMarksAsksAndOnlyOkLetsThemGo",
     .steps = {choose("same.wav"), close(MessageAnswer::Cancel), close(MessageAnswer::Ok)},
     .messages = {{MessageKind::Question, text(texts::DiscardMarksQuestion)},
                  {MessageKind::Question, text(texts::DiscardMarksQuestion)}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .mayClose = {false, true}},
    // 名前を付けて保存....
    {.name = "SaveWithoutMarksDoesNothing", .steps = {save("edited.fpk")}},
    {.name = "ACancelledSaveDialogWritesNothing",
     .steps = {choose("same.wav"), save("")},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
    {.name = "SaveWritesTheNewPackInTheProgressWindowThenShowsIt",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1,
     .written = "edited.fpk"},
    {.name = "SaveOverThePackItself",
     .steps = {drop("other.wav"), save("sounds.fpk")},
     .messages = {{MessageKind::Warning, FormatWarning, "other.wav"}},
     .marks = {{2, "other.wav"}},
     .marksShown = 1,
     .saveDialogs = 1,
     .saves = 1,
     .written = "sounds.fpk"},
    {.name = "AnAbortedSaveLeavesNothingSaysNothingAndKeepsTheMarks",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::AbortPressed,
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1},
    // Every failure of the save: in Japanese, with the file and the system's reason.
    {.name = "AFullDisk",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::DiskFull,
     .messages = {{MessageKind::Error, text(texts::UnwrittenMessage), "edited.fpk",
                   Reason::NoSpace}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1},
    {.name = "AReadOnlyPackSavedOver",
     .steps = {choose("same.wav"), save("sounds.fpk")},
     .fault = Fault::ReadOnlyPack,
     .messages = {{MessageKind::Error, text(texts::DestinationReadOnlyMessage), "{pack}",
                   Reason::ReadOnly}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1},
    {.name = "AReadOnlyFileSavedOver",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::ReadOnlyFile,
     .messages = {{MessageKind::Error, text(texts::DestinationReadOnlyMessage), "edited.fpk",
                   Reason::ReadOnly}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1},
    {.name = "AFolderAtTheChosenName",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::FolderAtDestination,
     .messages = {{MessageKind::Error, text(texts::DestinationIsFolderMessage), "edited.fpk",
                   Reason::IsFolder}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1,
     .saves = 1},
    {.name = "APackChangedSinceItWasOpened",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::PackChanged,
     .messages = {{MessageKind::Error, text(texts::PackChangedMessage), "sounds.fpk"}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
    // A read error is told as one, not as a pack that changed.
    {.name = "APackThatCannotBeReadNow",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::PackUnreadable,
     .messages = {{MessageKind::Error, text(texts::PackUnreadableMessage), "sounds.fpk",
                   Reason::IoError}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
    {.name = "APackThatCouldNotBeReadWhenOpened",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::UnreadableWhenOpened,
     .messages = {{MessageKind::Error, text(texts::PackUnreadableMessage), "sounds.fpk",
                   Reason::IoError}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
    {.name = "MemoryThatRanOutWhenThePackWasOpened",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::NoMemoryWhenOpened,
     .messages = {{MessageKind::Error, u"メモリが不足しています。", "sounds.fpk"}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
    {.name = "AReplacementGoneSinceItWasMarked",
     .steps = {choose("same.wav"), save("edited.fpk")},
     .fault = Fault::ReplacementGone,
     .messages = {{MessageKind::Error, text(texts::UnreadableReplacementMessage), "same.wav",
                   Reason::FileMissing}},
     .marks = {{2, "same.wav"}},
     .marksShown = 1,
     .openDialogs = 1,
     .saveDialogs = 1},
};

// Walks the kinds from 0 through OutOfMemory, each with entries 3 and 5. Every text must be
// nonempty, keep no brace (so every placeholder was filled) and end with the Japanese full stop.
TEST(PackFailureText, EveryKindHasJapaneseWordsThatNameItsEntries) {
    for (int kind = 0; kind <= static_cast<int>(PackFailureKind::OutOfMemory); ++kind) {
        const std::u16string words =
            packFailureText(PackFailure(static_cast<PackFailureKind>(kind), "a.fpk", {}, 3, 5));
        EXPECT_FALSE(words.empty()) << kind;
        EXPECT_EQ(words.find(u'{'), std::u16string::npos) << kind;
        EXPECT_TRUE(words.ends_with(u"。")) << kind;
    }
    // This kind names both entries: the one that uses the data and the one that cannot be
    // replaced.
    EXPECT_EQ(packFailureText(PackFailure(PackFailureKind::EntrySharesPart, "a.fpk", {}, 3, 5)),
              u"項目 3 が項目 5 のデータの一部を使っているので、項目 5 は置き換えられません。");
    // A failure made without entry numbers gives the plain message constant.
    EXPECT_EQ(packFailureText(PackFailure(PackFailureKind::Unwritten, "a.fpk")),
              texts::UnwrittenMessage);
}

// Names each instance after its case, matching PrintTo.
INSTANTIATE_TEST_SUITE_P(Editor, EditorFlow, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift
