/*
 * Tests the new-pack flow that makeNewPack drives through a scripted view: it reads a folder,
 * shows a preview, opens a save dialog, runs the save and opens the new pack. The fixture makes a
 * "voices" folder inside a temporary directory and points the view at it. It also points the view
 * at "new.fpk" beside that folder. One test takes a clean folder through to a written and opened
 * pack. The other shows that one refused file stops the flow before any save dialog appears.
 */
#include "ui/editor/NewPackCommand.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/contents/PackContents.h"
#include "ui/editor/SaveRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;

/// A window that answers the flow's questions as a test sets and writes down what it showed.
class ScriptedNewPackView final : public NewPackView {
public:
    std::u16string folder;
    std::u16string destination;
    // This is the preview's answer. The refusal test leaves it true, so the flow stops there
    // because of the refusal, not because of this answer.
    bool goOn = true;
    std::vector<NewPackPreviewRow> preview;
    bool refused = false;
    int saveDialogs = 0;
    std::vector<std::u16string> failures;
    std::u16string opened;

    std::u16string chooseNewPackFolder() override { return folder; }
    bool showNewPackPreview(const std::u16string&, const std::vector<NewPackPreviewRow>& rows,
                            bool anyRefused) override {
        preview = rows;
        refused = anyRefused;
        return goOn;
    }
    std::u16string chooseNewPackFile(const SaveFileRequest&) override {
        ++saveDialogs;
        return destination;
    }
    std::optional<PackFailure> runNewPackSave(SaveRun& save) override {
        // The save runs at once in a recording progress window made for this call, so a test sees
        // only its result.
        test::RecordingWindow window;
        return save.run(window);
    }
    void showNewPackFailure(std::u16string_view text, std::u16string_view) override {
        failures.emplace_back(text);
    }
    void openNewPack(const std::u16string& path) override { opened = path; }
};

class NewPackCommandTest : public ::testing::Test {
protected:
    NewPackCommandTest() {
        fs::create_directory(m_folder);
        view.folder = m_folder.u16string();
        view.destination = (m_dir / "new.fpk").u16string();
    }
    void wave(const char* name) {
        // Each wave is a mono 8,000 Hz 16-bit PCM file with 8 bytes of sound data.
        test::writeBytes(m_folder / fs::u8path(name),
                         test::riffOf({test::formatChunk(1, 1, 8000, 16), test::dataChunk(8, 8)}));
    }

    test::TempDir m_dir;
    fs::path m_folder = m_dir / "voices";
    ScriptedNewPackView view;
};

TEST_F(NewPackCommandTest, PreviewsTheNamesInOrderThenWritesAndShowsTheNewPack) {
    // b.wav is written before a.wav, so the expected order comes from sorting the names, not from
    // the order the files were made.
    wave("b.wav");
    wave("a.wav");

    makeNewPack(view);

    ASSERT_EQ(view.preview.size(), 2u);
    EXPECT_EQ(view.preview[0].name, u"a.wav");
    // Preview indices count from 1, so the second row has index 2.
    EXPECT_EQ(view.preview[1].index, 2);
    EXPECT_FALSE(view.refused);
    EXPECT_EQ(view.saveDialogs, 1);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_EQ(view.opened, view.destination);
    const std::vector<ContentsRow> rows = readPackContents(view.destination).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, u"b.wav");
}

TEST_F(NewPackCommandTest, APreviewWithARefusalNamesWhyAndWritesNothing) {
    wave("a.wav");
    // Sorted by name, the rows are a.wav, notes.txt and seventeen-bytes.w. The text file is
    // refused as not a wave, and the 17-byte name is one byte over the limit of 16.
    wave("seventeen-bytes.w");
    test::writeBytes(m_folder / "notes.txt", std::string_view("notes"));

    makeNewPack(view);

    ASSERT_EQ(view.preview.size(), 3u);
    EXPECT_EQ(view.preview[0].refusal, u"");
    EXPECT_EQ(view.preview[2].refusal, u"名前が長すぎます (17 バイト、上限 16)。");
    EXPECT_FALSE(view.preview[1].refusal.empty());
    EXPECT_TRUE(view.refused);
    // A refusal anywhere in the preview ends the flow before the save dialog, so no pack file is
    // written.
    EXPECT_EQ(view.saveDialogs, 0);
    EXPECT_FALSE(fs::exists(m_dir / "new.fpk"));
}

} // namespace
} // namespace echorift
