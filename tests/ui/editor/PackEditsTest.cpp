#include "ui/editor/PackEdits.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/editor/EditCommands.h"
#include "ui/editor/SaveRun.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/WindowTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes wave(std::size_t soundBytes, std::uint32_t rate = 8000) {
    return test::riffOf({test::formatChunk(WavePcm, 1, rate, 16),
                         test::dataChunk(static_cast<std::uint32_t>(soundBytes), soundBytes)});
}

/// The contents window as the edit commands see it: answers scripted, everything recorded.
class ScriptedEditor final : public EditorWindow {
public:
    struct Message {
        MessageKind kind;
        std::u16string text;
        std::u16string detail;
    };
    std::vector<Message> messages;
    MessageAnswer answer = MessageAnswer::Ok;
    std::u16string openFile;
    std::u16string saveFile;
    std::vector<SaveFileRequest> saveRequests;
    /// The progress window the save runs in; `cancel` set aborts it at its first pump.
    test::RecordingWindow progress;
    bool abortSave = false;
    int saves = 0;
    int marksShown = 0;
    std::vector<std::u16string> opened;

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override {
        messages.push_back({kind, std::u16string(text), std::u16string(detail)});
        return answer;
    }
    std::u16string chooseOpenFile(const OpenFileRequest&) override { return openFile; }
    std::u16string chooseSaveFile(const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        return saveFile;
    }
    std::string runSave(SaveRun& save) override {
        ++saves;
        progress.cancel = abortSave;
        return save.run(progress);
    }
    void showMarks() override { ++marksShown; }
    void openPack(const std::u16string& path) override { opened.push_back(path); }
};

class PackEditsTest : public ::testing::Test {
protected:
    PackEditsTest() {
        test::PackBuilder pack;
        pack.add("a.wav", wave(800));
        pack.add("b.wav", wave(1600));
        pack.writeTo(m_pack);
        m_rows = readPackContents(m_pack.u16string()).rows;
    }

    fs::path file(const std::string& name, const Bytes& bytes) {
        test::writeFileBytes(m_dir / name, bytes);
        return m_dir / name;
    }

    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
    std::vector<ContentsRow> m_rows;
    ScriptedEditor m_window;
};

struct MarkCase {
    const char* name;
    Bytes file;
    bool marked;
    MessageKind kind;
    std::u16string_view message; ///< The start of the message shown; empty for none.
};

void PrintTo(const MarkCase& value, std::ostream* out) {
    *out << value.name;
}

class MarksAReplacement : public PackEditsTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarksAReplacement, OrRefusesItNamingTheFile) {
    const MarkCase& param = GetParam();
    PackEdits edits(m_pack.u16string());
    const fs::path replacement = file("new.wav", param.file);

    replaceEntry(m_window, edits, m_rows[1], replacement.u16string());

    EXPECT_EQ(edits.markOf(2) != nullptr, param.marked);
    EXPECT_EQ(m_window.marksShown, param.marked ? 1 : 0);
    if (param.message.empty()) {
        EXPECT_TRUE(m_window.messages.empty());
        return;
    }
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].kind, param.kind);
    EXPECT_TRUE(m_window.messages[0].text.starts_with(param.message));
    EXPECT_EQ(m_window.messages[0].detail, replacement.u16string());
}

INSTANTIATE_TEST_SUITE_P(
    PackEdits, MarksAReplacement,
    ::testing::Values(MarkCase{"SameFormat", wave(4000), true, MessageKind::Warning, {}},
                      MarkCase{"OtherFormat", wave(4000, 44100), true, MessageKind::Warning,
                               texts::FormatDiffersMessage},
                      MarkCase{
                          "Empty", {}, false, MessageKind::Error, texts::EmptyReplacementMessage},
                      MarkCase{"NotRiff", test::taggedData("OggS", 60), false, MessageKind::Error,
                               texts::NotWaveReplacementMessage},
                      MarkCase{"RiffButNotWave", test::riffOf({}, "AVI "), false,
                               MessageKind::Error, texts::NotWaveReplacementMessage},
                      MarkCase{"ShorterThanAHeader", Bytes{'R', 'I', 'F', 'F'}, false,
                               MessageKind::Error, texts::NotWaveReplacementMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackEditsTest, AFormatWarningNamesBothFormats) {
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[0], file("new.wav", wave(4000, 44100)).u16string());

    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_NE(m_window.messages[0].text.find(u"元の項目: PCM 8000Hz 16bit 1ch"),
              std::u16string::npos);
    EXPECT_NE(m_window.messages[0].text.find(u"ファイル: PCM 44100Hz 16bit 1ch"),
              std::u16string::npos);
}

TEST_F(PackEditsTest, AMarkedRowShowsTheFileAndPlaysItUntilUndone) {
    PackEdits edits(m_pack.u16string());
    const fs::path replacement = file("new.wav", wave(16000, 44100));
    replaceEntry(m_window, edits, m_rows[0], replacement.u16string());

    const ContentsRow& shown = edits.shownRow(m_rows[0]);
    EXPECT_EQ(shown.index, 1);
    EXPECT_EQ(shown.name, u"a.wav");
    EXPECT_EQ(shown.size, static_cast<std::int32_t>(fs::file_size(replacement)));
    EXPECT_EQ(shown.formatText, u"PCM 44100Hz 16bit 1ch");
    EXPECT_EQ(shown.durationText, u"0:00.2");
    EXPECT_EQ(editedNameCellText(m_rows[0], std::nullopt, edits), u"※ a.wav");
    EXPECT_EQ(editedNameCellText(m_rows[0], 1, edits), u"※ ▶ a.wav");
    EXPECT_EQ(edits.soundSource(m_rows[0]), replacement.u16string());
    EXPECT_EQ(edits.soundSource(m_rows[1]), m_pack.u16string());
    const std::optional<EntrySound> sound = playableSound(edits.soundSource(m_rows[0]), shown);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->dataStart, 44);
    EXPECT_EQ(sound->dataBytes, 16000);

    undoReplacement(m_window, edits, 1);

    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(&edits.shownRow(m_rows[0]), &m_rows[0]);
    EXPECT_EQ(editedNameCellText(m_rows[0], std::nullopt, edits), u"a.wav");
    EXPECT_EQ(m_window.marksShown, 2);
}

TEST_F(PackEditsTest, ReplaceWithoutAFileAsksForOneAndACancelMarksNothing) {
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[0]);
    EXPECT_TRUE(edits.empty());

    m_window.openFile = file("new.wav", wave(4000)).u16string();
    replaceEntry(m_window, edits, m_rows[0]);
    ASSERT_NE(edits.markOf(1), nullptr);
    EXPECT_EQ(edits.markOf(1)->file, m_window.openFile);
}

TEST_F(PackEditsTest, ClosingAsksOnlyWithMarksAndTheAnswerDecides) {
    PackEdits edits(m_pack.u16string());
    EXPECT_TRUE(mayDiscardMarks(m_window, edits));
    EXPECT_TRUE(m_window.messages.empty());

    replaceEntry(m_window, edits, m_rows[0], file("new.wav", wave(4000)).u16string());
    m_window.answer = MessageAnswer::Cancel;
    EXPECT_FALSE(mayDiscardMarks(m_window, edits));
    m_window.answer = MessageAnswer::Ok;
    EXPECT_TRUE(mayDiscardMarks(m_window, edits));

    ASSERT_EQ(m_window.messages.size(), 2u);
    EXPECT_EQ(m_window.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(m_window.messages[0].text, texts::DiscardMarksQuestion);
}

struct SaveCase {
    const char* name;
    bool inPlace;
};

void PrintTo(const SaveCase& value, std::ostream* out) {
    *out << value.name;
}

class SavesThroughTheProgressWindow : public PackEditsTest,
                                      public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavesThroughTheProgressWindow, WhatTheWriterWritesThenShowsTheSavedPack) {
    const fs::path replacement = file("new.wav", wave(4000, 44100));
    PackWriter reference(m_pack);
    ASSERT_EQ(reference.plan({{2, replacement}}), "");
    ASSERT_EQ(reference.writeTo(m_dir / "reference.fpk"), "");
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[1], replacement.u16string());
    const fs::path destination = GetParam().inPlace ? m_pack : m_dir / "edited.fpk";
    m_window.saveFile = destination.u16string();

    saveEdits(m_window, edits);

    ASSERT_EQ(m_window.saveRequests.size(), 1u);
    EXPECT_EQ(m_window.saveRequests[0].initialPath, m_pack.u16string());
    EXPECT_EQ(m_window.saves, 1);
    EXPECT_EQ(test::readFileBytes(destination), test::readFileBytes(m_dir / "reference.fpk"));
    EXPECT_EQ(m_window.progress.lines,
              std::vector<std::string>{utf8FromPath(destination.filename())});
    EXPECT_EQ(m_window.progress.percents.back(), "100.0%");
    EXPECT_EQ(m_window.opened, std::vector<std::u16string>{destination.u16string()});
    // Only the format warning.
    EXPECT_EQ(m_window.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PackEdits, SavesThroughTheProgressWindow,
                         ::testing::Values(SaveCase{"ToANewFile", false},
                                           SaveCase{"OverThePackItself", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackEditsTest, AnAbortedSaveLeavesNothingAndSaysNothing) {
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[1], file("new.wav", wave(4000)).u16string());
    const Bytes packBefore = test::readFileBytes(m_pack).value();
    const std::set<std::string> namesBefore = test::fileNamesIn(m_dir.path());
    m_window.saveFile = (m_dir / "edited.fpk").u16string();
    m_window.abortSave = true;

    saveEdits(m_window, edits);

    EXPECT_EQ(m_window.saves, 1);
    EXPECT_EQ(test::fileNamesIn(m_dir.path()), namesBefore);
    EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
    EXPECT_TRUE(m_window.messages.empty());
    EXPECT_TRUE(m_window.opened.empty());
    EXPECT_FALSE(edits.empty());
}

TEST_F(PackEditsTest, APackChangedSinceItWasOpenedIsRefused) {
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[1], file("new.wav", wave(4000)).u16string());
    test::PackBuilder other;
    other.add("a.wav", wave(800));
    other.add("c.wav", wave(2400));
    other.writeTo(m_pack);
    const Bytes packBefore = test::readFileBytes(m_pack).value();
    m_window.saveFile = (m_dir / "edited.fpk").u16string();

    saveEdits(m_window, edits);

    EXPECT_EQ(m_window.saves, 0);
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(m_window.messages[0].text, texts::PackChangedMessage);
    EXPECT_EQ(m_window.messages[0].detail, m_pack.u16string());
    EXPECT_FALSE(fs::exists(m_dir / "edited.fpk"));
    EXPECT_EQ(test::readFileBytes(m_pack), packBefore);
}

TEST_F(PackEditsTest, AFailedSaveNamesTheFileAndACancelledDialogWritesNothing) {
    PackEdits edits(m_pack.u16string());
    replaceEntry(m_window, edits, m_rows[1], file("new.wav", wave(4000)).u16string());
    saveEdits(m_window, edits);
    EXPECT_EQ(m_window.saves, 0);
    EXPECT_TRUE(m_window.messages.empty());

    fs::create_directory(m_dir / "folder.fpk");
    m_window.saveFile = (m_dir / "folder.fpk").u16string();
    saveEdits(m_window, edits);

    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].text, texts::SaveFailedMessage);
    EXPECT_NE(m_window.messages[0].detail.find(u"folder.fpk: a folder"), std::u16string::npos);

    // A replacement gone since it was marked is named before anything is written.
    fs::remove(m_dir / "new.wav");
    m_window.saveFile = (m_dir / "edited.fpk").u16string();
    saveEdits(m_window, edits);
    ASSERT_EQ(m_window.messages.size(), 2u);
    EXPECT_EQ(m_window.messages[1].text, texts::SaveFailedMessage);
    EXPECT_NE(m_window.messages[1].detail.find(u"new.wav: cannot be opened"), std::u16string::npos);
    EXPECT_EQ(m_window.saves, 1);
    EXPECT_FALSE(fs::exists(m_dir / "edited.fpk"));
    EXPECT_TRUE(m_window.opened.empty());
}

} // namespace
} // namespace echorift
