/*
 * Tests PackEdits, which holds the edits marked on an opened pack before it is saved: replaced,
 * added, removed and renamed entries. The fixture builds a two-entry pack of mono 16-bit PCM waves
 * at 8,000 Hz, with 800 bytes of sound in a.wav and 1,600 in b.wav, then reads its rows. Entries
 * are numbered from 1, so m_rows[1] is entry 2. The tests check what a mark refuses, how a marked
 * row is shown and played, and that changes() gives PackWriter a plan it accepts and writes as
 * marked.
 */
#include "ui/editor/PackEdits.h"
#include "pack/PackWriter.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/PackFailurePrinter.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/editor/PackFailureText.h"
#include "ui/playback/EntrySound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Builds a mono 16-bit PCM wave holding soundBytes bytes of sound. Its sound starts after a
// 44-byte header, as the play test below expects.
Bytes wave(std::size_t soundBytes, std::uint32_t rate = 8000) {
    return test::riffOf({test::formatChunk(WavePcm, 1, rate, 16),
                         test::dataChunk(static_cast<std::uint32_t>(soundBytes), soundBytes)});
}

class PackEditsTest : public ::testing::Test {
protected:
    PackEditsTest() {
        test::PackBuilder pack;
        pack.add("a.wav", wave(800));
        pack.add("b.wav", wave(1600));
        pack.writeTo(m_pack);
        // Every mark in these tests is made against the rows read back here.
        m_rows = readPackContents(m_pack.u16string()).rows;
    }

    /// Writes `bytes` to the file named `name` (UTF-8) in the test's folder.
    fs::path file(const std::string& name, const Bytes& bytes) {
        const fs::path path = m_dir / pathFromUtf8(name);
        test::writeFileBytes(path, bytes);
        return path;
    }

    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
    std::vector<ContentsRow> m_rows;
};

// Each case is a replacement file for entry 2 together with what marking it must give.
struct MarkCase {
    const char* name;
    std::optional<Bytes> file; ///< Nothing for a file that is not there.
    bool marked;
    bool warned; ///< A format warning comes with the mark.
    // The failure kind expected when the file is refused; it is empty when the file is taken.
    std::optional<PackFailureKind> refusal;
};

void PrintTo(const MarkCase& value, std::ostream* out) {
    *out << value.name;
}

class MarksAReplacement : public PackEditsTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarksAReplacement, OrRefusesItAsTheWriterWould) {
    const MarkCase& param = GetParam();
    PackEdits edits(m_pack.u16string());
    // In the Missing case the path is named but nothing is ever written there.
    const fs::path replacement = param.file ? file("new.wav", *param.file) : m_dir / "new.wav";

    const MarkResult result = edits.mark(m_rows[1], replacement.u16string());

    EXPECT_EQ(result.marked, param.marked);
    // markOf counts entries from 1, so m_rows[1] is entry 2.
    EXPECT_EQ(edits.markOf(2) != nullptr, param.marked);
    // The result names the file that was asked for, whether or not it was taken.
    EXPECT_EQ(result.file, replacement.u16string());
    EXPECT_EQ(!result.warning.empty(), param.warned);
    ASSERT_EQ(result.refusal.has_value(), param.refusal.has_value());
    if (param.refusal) {
        EXPECT_EQ(result.refusal->kind, *param.refusal);
        EXPECT_EQ(result.refusal->file, replacement);
        // Only the system tells why a file cannot be opened.
        EXPECT_EQ(static_cast<bool>(result.refusal->error), !param.file);
    }
}

// The pack's entries are 8,000 Hz, so a 44,100 Hz replacement is still marked but comes with a
// format warning. A file with no bytes is refused before anything is marked. So is one that starts
// with another tag, one that is RIFF of another form, or one that holds only the four RIFF bytes.
INSTANTIATE_TEST_SUITE_P(
    PackEdits, MarksAReplacement,
    ::testing::Values(MarkCase{"SameFormat", wave(4000), true, false, std::nullopt},
                      MarkCase{"OtherFormat", wave(4000, 44100), true, true, std::nullopt},
                      MarkCase{"Empty", Bytes{}, false, false, PackFailureKind::ReplacementEmpty},
                      MarkCase{"NotRiff", test::taggedData("OggS", 60), false, false,
                               PackFailureKind::ReplacementNotWave},
                      MarkCase{"RiffButNotWave", test::riffOf({}, "AVI "), false, false,
                               PackFailureKind::ReplacementNotWave},
                      MarkCase{"ShorterThanAHeader", Bytes{'R', 'I', 'F', 'F'}, false, false,
                               PackFailureKind::ReplacementNotWave},
                      MarkCase{"Missing", std::nullopt, false, false,
                               PackFailureKind::ReplacementUnopenable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackEditsTest, AMarkedRowShowsTheFileAndPlaysItUntilUnmarked) {
    PackEdits edits(m_pack.u16string());
    // 16,000 bytes of mono 16-bit sound at 44,100 Hz is 8,000 frames, about 0.18 s, which is shown
    // as 0:00.2.
    const fs::path replacement = file("new.wav", wave(16000, 44100));
    ASSERT_TRUE(edits.mark(m_rows[0], replacement.u16string()).marked);

    const ContentsRow& shown = edits.shownRow(m_rows[0]);
    EXPECT_EQ(shown.index, 1);
    EXPECT_EQ(shown.name, u"a.wav");
    // The shown size is the whole replacement file with its header, not the entry's old size.
    EXPECT_EQ(shown.size, static_cast<std::int32_t>(fs::file_size(replacement)));
    EXPECT_EQ(shown.formatText, u"PCM 44100Hz 16bit 1ch");
    EXPECT_EQ(shown.durationText, u"0:00.2");
    // A marked row gets the mark sign before its name. Passing 1 as the row being played also adds
    // the play sign.
    EXPECT_EQ(editedNameCellText(m_rows[0], std::nullopt, edits), u"※ a.wav");
    EXPECT_EQ(editedNameCellText(m_rows[0], 1, edits), u"※ ▶ a.wav");
    // soundSource gives the replacement's path for a marked row and the pack's path for any other
    // row.
    EXPECT_EQ(edits.soundSource(m_rows[0]), replacement.u16string());
    EXPECT_EQ(edits.soundSource(m_rows[1]), m_pack.u16string());
    const std::optional<EntrySound> sound = playableSound(edits.soundSource(m_rows[0]), shown);
    ASSERT_TRUE(sound.has_value());
    // Playing a replacement reads its own file from byte 44 for the 16,000 bytes of sound.
    EXPECT_EQ(sound->dataStart, 44);
    EXPECT_EQ(sound->dataBytes, 16000);
    EXPECT_EQ(edits.replacements().size(), 1u);
    EXPECT_EQ(edits.replacements()[0].index, 1);
    EXPECT_EQ(edits.replacements()[0].file, replacement);

    edits.unmark(1);

    EXPECT_TRUE(edits.empty());
    // With no mark left, shownRow returns the very row passed in, not a copy.
    EXPECT_EQ(&edits.shownRow(m_rows[0]), &m_rows[0]);
    EXPECT_EQ(editedNameCellText(m_rows[0], std::nullopt, edits), u"a.wav");
    EXPECT_TRUE(edits.replacements().empty());
}

TEST_F(PackEditsTest, TakesNoteOfThePackAsOpenedOrOfWhyItCannot) {
    const PackEdits opened(m_pack.u16string());
    EXPECT_TRUE(opened.packAsOpened().has_value());
    EXPECT_FALSE(opened.openFailure().has_value());

    const fs::path missing = m_dir / "missing.fpk";
    // A pack that is not there gives no pack as opened. The failure keeps the path and the
    // system's error.
    const PackEdits unopened(missing.u16string());
    EXPECT_FALSE(unopened.packAsOpened().has_value());
    ASSERT_TRUE(unopened.openFailure().has_value());
    EXPECT_EQ(unopened.openFailure()->kind, PackFailureKind::PackUnopenable);
    EXPECT_EQ(unopened.openFailure()->file, missing);
    EXPECT_TRUE(unopened.openFailure()->error);
}

TEST_F(PackEditsTest, AddedRemovedAndRenamedEntriesAreMarkedAndSavedAsTheWriterTakesThem) {
    PackEdits edits(m_pack.u16string());
    const fs::path added = file("ファ.wav", wave(400));
    // add(2, ...) puts the new file after entry 2, so it becomes entry 3 in addedRows.
    ASSERT_TRUE(edits.add(2, added.u16string()).marked);
    edits.markRemoved(1);
    ASSERT_EQ(edits.rename(m_rows[1], u"ミ.wav"), std::nullopt);

    const std::vector<ContentsRow> rows = edits.addedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].index, 3);
    // Added rows get the plus sign and removed rows the minus sign. A renamed row just shows its
    // new name.
    EXPECT_EQ(editedNameCellText(rows[0], std::nullopt, edits), u"＋ ファ.wav");
    EXPECT_EQ(editedNameCellText(m_rows[0], std::nullopt, edits), u"－ a.wav");
    EXPECT_EQ(editedNameCellText(m_rows[1], std::nullopt, edits), u"ミ.wav");
    PackWriter writer(m_pack);
    // plan must accept the marks before writeTo is called; both return nullopt when they succeed.
    ASSERT_EQ(writer.plan(edits.changes()), std::nullopt);
    ASSERT_EQ(writer.writeTo(m_dir / "new.fpk"), std::nullopt);
    const std::vector<ContentsRow> saved = readPackContents((m_dir / "new.fpk").u16string()).rows;
    // Entry 1 is removed, so the written pack holds the renamed entry 2 with its old size,
    // followed by the added file.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, u"ミ.wav");
    EXPECT_EQ(saved[0].size, m_rows[1].size);
    EXPECT_EQ(saved[1].name, u"ファ.wav");

    // Undoing takes every mark of the entry away; an added entry goes.
    edits.unmark(1);
    // Entry 2 carried only a rename and entry 3 was the added file. After these three calls
    // nothing is left marked.
    edits.unmark(2);
    edits.unmark(3);
    EXPECT_TRUE(edits.empty());
}

TEST_F(PackEditsTest, ANameThatDoesNotFitIsRefusedAtOnceWithItsBytes) {
    PackEdits edits(m_pack.u16string());

    // Eight katakana plus ".wav" count as 20 bytes here: two for each katakana and four for the
    // extension. So the count is not of UTF-8 bytes, which would give 28.
    const std::optional<PackFailure> refusal = edits.rename(m_rows[0], u"ドレミファソラシ.wav");

    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->kind, PackFailureKind::NameTooLong);
    EXPECT_EQ(refusal->entry, 1);
    EXPECT_EQ(refusal->count, 20);
    EXPECT_EQ(packFailureText(*refusal), u"名前が長すぎます (20 バイト、上限 16)。");
    // A refused rename leaves no new name behind.
    EXPECT_EQ(edits.newName(1), nullptr);
    // The 17-byte name is one over the limit, so the add is refused with that count and nothing is
    // marked.
    const MarkResult added = edits.add(2, file("seventeen-bytes.w", wave(40)).u16string());
    EXPECT_FALSE(added.marked);
    ASSERT_TRUE(added.refusal.has_value());
    EXPECT_EQ(added.refusal->count, 17);
    EXPECT_TRUE(edits.empty());
}

} // namespace
} // namespace echorift
