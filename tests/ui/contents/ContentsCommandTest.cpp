/*
 * Tests ContentsCommand, which reads a sound pack and keeps its rows, their sort order, the marks
 * for replacement and the entry playing. It sends what to show to a ContentsWindow and the sound
 * to a SoundOutput, both recorded here as text events or calls. The fixture writes a three-entry
 * pack (PCM, MS ADPCM, text) and a WAV file to mark entries with. Reading and showing are separate
 * steps: read() loads and returns a failure message, and only show() sends rows, cells and the
 * enabled commands. The tests cover loading failures, cell texts, column looks, sorting with the
 * selection remapped, enabled commands, playing and stopping, and extraction.
 */
#include "ui/contents/ContentsCommand.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/MessageEvent.h"
#include "support/PackBuilder.h"
#include "support/RecordingSoundOutput.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// GCC 12 takes the copies of the cases' strings that it inlines for reads of uninitialised memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace echorift {

// Prints the names of the flags that are on, so a failed comparison reads like "{ play replace
// extract }".
void PrintTo(const EnabledCommands& enabled, std::ostream* out) {
    *out << "{";
    const std::pair<bool, const char*> names[] = {
        {enabled.play, " play"}, {enabled.stop, " stop"},       {enabled.replace, " replace"},
        {enabled.undo, " undo"}, {enabled.extract, " extract"}, {enabled.saveAs, " saveAs"},
        {enabled.add, " add"},   {enabled.remove, " remove"},   {enabled.rename, " rename"}};
    for (const auto& [on, name] : names)
        if (on)
            *out << name;
    *out << " }";
}

namespace {

/// A contents window that writes down what the command shows on it, in order, and selects the
/// rows a test sets.
class RecordingContentsWindow final : public ContentsWindow {
public:
    // Rows selectedRows() reports; showRows clears it because a new row list drops the selection.
    std::vector<std::size_t> selected;
    /// Every call in order: "rows: <title> (<count>)", "cells", "enable: <commands>",
    /// "Error: <message>", "extract".
    std::vector<std::u16string> events;
    // The last flags sent, compared whole; the event text lists only the first six flags.
    EnabledCommands enabled;
    std::vector<EntrySelection> extracted;
    /// Called while an extraction runs.
    std::function<void()> duringExtract;

    std::vector<std::size_t> selectedRows() const override { return selected; }
    // Records e.g. "rows: <title> (3)", the count turned to ASCII digits widened to UTF-16.
    void showRows(std::u16string_view title, std::size_t rowCount) override {
        selected.clear();
        const std::string count = std::to_string(rowCount);
        events.push_back(u"rows: " + std::u16string(title) + u" (" +
                         std::u16string(count.begin(), count.end()) + u")");
    }
    void showCells() override { events.push_back(u"cells"); }
    // add, remove and rename never appear in the event text, only in `enabled`.
    void enableCommands(const EnabledCommands& now) override {
        enabled = now;
        std::u16string text = u"enable:";
        for (const auto& [on, name] :
             {std::pair{now.play, u" play"}, std::pair{now.stop, u" stop"},
              std::pair{now.replace, u" replace"}, std::pair{now.undo, u" undo"},
              std::pair{now.extract, u" extract"}, std::pair{now.saveAs, u" saveAs"}})
            if (on)
                text += name;
        events.push_back(text);
    }
    void showFailure(std::u16string_view message) override {
        events.push_back(test::messageEvent(MessageKind::Error, message));
    }
    // The hook runs after recording, so a test can read the command's state while the extraction
    // is under way.
    void extractEntries(const EntrySelection& entries) override {
        events.push_back(u"extract");
        extracted.push_back(entries);
        if (duringExtract)
            duringExtract();
    }
    /// The events since the last call.
    std::vector<std::u16string> take() { return std::exchange(events, {}); }
};

/// The sound pack of the window tests (b.wav PCM, a.wav MS ADPCM, c.txt), a WAV file to mark
/// entries with, and a contents command over a recording window and sound output.
class ContentsCommandTest : public ::testing::Test {
protected:
    ContentsCommandTest() {
        test::writeSoundAndTextPack(m_pack);
        // A stereo 22050 Hz 16-bit PCM file: 88200 bytes a second, so its 8820 data bytes play 0.1
        // s and the cells show 0:00.1 and 8,864 bytes (8820 plus a 44-byte header).
        test::writeFileBytes(m_wave, test::riffOf({test::formatChunk(WavePcm, 2, 22050, 16),
                                                   test::dataChunk(8820, 8820)}));
    }
    /// Reads and shows the pack at `path`, the recorded events dropped.
    void open(const std::filesystem::path& path) {
        // An empty string means the read succeeded.
        EXPECT_EQ(contents.read(path.u16string()), u"");
        contents.show();
        // Drops the opening events so each test starts from a clean list.
        window.take();
    }
    // Name cells in row order, each followed by a space, e.g. "a.wav b.wav c.txt ".
    std::u16string names() const {
        std::u16string shown;
        for (std::size_t row = 0; row < contents.rowCount(); ++row)
            shown += contents.cellText(row, ContentsColumn::Name) + u" ";
        return shown;
    }
    void mark(std::size_t row) {
        // The mark must be taken; marksChanged then tells the command the edits changed, and its
        // window events are dropped.
        ASSERT_TRUE(contents.edits().mark(contents.row(row), m_wave.u16string()).marked);
        contents.marksChanged();
        window.take();
    }

    test::TempDir m_dir;
    std::filesystem::path m_pack = m_dir / "sounds.fpk";
    std::filesystem::path m_wave = m_dir / "new.wav";
    RecordingContentsWindow window;
    // Built with a callback that does nothing.
    test::RecordingSoundOutput sound{[](SoundOutput*) {}};
    // Declared after window and sound, as members initialise in declaration order and the command
    // takes both.
    ContentsCommand contents{window, sound};
};

// The start of every rows event; the pack path, any title mark and the count follow.
const std::u16string Title = u"rows: 内容一覧 - ";

// Loading.

/// The system's reason for a missing file, on the line below the file, as the failure messages
/// show it: Windows says so in its own words (ERROR_FILE_NOT_FOUND).
std::u16string missingFileReasonLine() {
#ifdef _WIN32
    const std::error_code error(2, std::system_category());
#else
    const std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
#endif
    // reasonText gives UTF-8, converted to UTF-16 through a path and put in parentheses on its own
    // line.
    return u"\n(" + pathFromUtf8(reasonText(error)).u16string() + u")";
}

// A failure is the message, a newline, the path and any system reason. A cut directory still has
// contents, with a marked title and only the readable row. Failures have no contents, but show()
// still shows an empty list with nothing enabled.
TEST_F(ContentsCommandTest, APackIsShownWhereItHasContentsAndItsFailureNamesIt) {
    test::FaultyFileSystem outOfMemory;
    // Every read throws, so read() must turn the bad_alloc into the out-of-memory message.
    outOfMemory.onRead = [](std::size_t) { throw std::bad_alloc(); };
    const std::filesystem::path empty = m_dir / "empty.fpk";
    std::ofstream(empty, std::ios::binary).flush();
    const std::filesystem::path shortFile = m_dir / "short.fpk";
    std::ofstream(shortFile, std::ios::binary) << "ab";
    const std::filesystem::path none = m_dir / "none.fpk";
    // A pack with no entry is readable and shows zero rows.
    test::PackBuilder().writeTo(none);
    const std::filesystem::path cut = m_dir / "cut.fpk";
    // The second record would lie past the end of the pack.
    test::PackBuilder cutPack;
    cutPack.add("a.wav", test::riffData(8));
    // Claims five records while holding one.
    cutPack.count(5);
    cutPack.writeTo(cut);
    struct Case {
        const char* what;
        std::filesystem::path path;
        FileSystem& files;
        std::u16string failure; ///< before "\n<path>"
        std::u16string reason;
        bool hasContents;
        std::size_t rows;
        std::u16string titleMark;
    };
    const Case cases[] = {
        {"a pack", m_pack, localFileSystem(), u"", u"", true, 3, u""},
        {"a pack of no entry", none, localFileSystem(), u"", u"", true, 0, u""},
        {"a cut directory", cut, localFileSystem(),
         u"パックの目録が途中で切れています。読めた項目だけを一覧にします。", u"", true, 1,
         u"（一部のみ）"},
        {"a missing pack", m_dir / "missing.fpk", localFileSystem(),
         u"ファイルがオープンできません。", missingFileReasonLine(), false, 0, u""},
        {"an empty file", empty, localFileSystem(), u"ファイルアクセスエラーです。", u"", false, 0,
         u""},
        {"a file too short for a count", shortFile, localFileSystem(),
         u"ファイルアクセスエラーです。", u"", false, 0, u""},
        {"memory running out", m_pack, outOfMemory, u"メモリが不足しています。", u"", false, 0,
         u""},
    };
    for (const Case& c : cases) {
        RecordingContentsWindow shown;
        ContentsCommand command(shown, sound, c.files);
        const std::u16string failure = command.read(c.path.u16string());
        EXPECT_EQ(failure,
                  c.failure.empty() ? u"" : c.failure + u"\n" + c.path.u16string() + c.reason)
            << c.what;
        EXPECT_EQ(command.hasContents(), c.hasContents) << c.what;
        // read() alone must send the window nothing.
        EXPECT_TRUE(shown.events.empty()) << c.what << ": nothing is shown before show()";
        command.show();
        EXPECT_EQ(shown.take(),
                  (std::vector<std::u16string>{
                      Title + c.path.u16string() + c.titleMark + u" (" +
                          std::u16string(1, static_cast<char16_t>(u'0' + c.rows)) + u")",
                      u"cells", u"enable:"}))
            << c.what;
        EXPECT_EQ(command.rowCount(), c.rows) << c.what;
        EXPECT_EQ(command.packPath(), c.path.u16string()) << c.what;
    }
}

// The pack is sorted, marked and playing before another opens; opening must stop the sound, forget
// the entry and the marks, move the edits to the new path and keep the descending name order.
TEST_F(ContentsCommandTest, OpeningAnotherPackStopsPlayingDropsTheMarksAndKeepsTheOrder) {
    open(m_pack);
    contents.sort(ContentsColumn::Name, false);
    mark(0);
    window.selected = {1};
    contents.playSelected();
    // After the descending sort row 1 holds b.wav, entry 1, so playingEntry reports entry numbers,
    // not rows.
    ASSERT_EQ(contents.playingEntry(), 1);
    window.take();
    const int stops = sound.stops;
    const std::filesystem::path other = m_dir / "other.fpk";
    std::filesystem::copy_file(m_pack, other);

    contents.openPack(other.u16string());

    EXPECT_GT(sound.stops, stops);
    EXPECT_EQ(contents.playingEntry(), std::nullopt);
    EXPECT_TRUE(contents.edits().empty());
    EXPECT_EQ(contents.edits().packPath(), other.u16string());
    EXPECT_EQ(names(), u"c.txt b.wav a.wav ");
    EXPECT_EQ(window.take(), (std::vector<std::u16string>{Title + other.u16string() + u" (3)",
                                                          u"cells", u"enable:"}));

    // One that cannot be read says why over the window, once its empty list shows.
    const std::filesystem::path missing = m_dir / "missing.fpk";
    // The failure comes after the empty list is shown, not instead of it.
    contents.openPack(missing.u16string());
    EXPECT_FALSE(contents.hasContents());
    EXPECT_EQ(window.take(), (std::vector<std::u16string>{
                                 Title + missing.u16string() + u" (0)", u"cells", u"enable:",
                                 u"Error: ファイルがオープンできません。\n" + missing.u16string() +
                                     missingFileReasonLine()}));
}

// The cells.

TEST_F(ContentsCommandTest, EachRowShowsItsTextsAndAMarkedRowItsReplacements) {
    open(m_pack);
    struct Case {
        const char* what;
        std::size_t row;
        std::vector<std::u16string> cells;
    };
    const auto rowsNow = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::vector<std::u16string> cells;
            for (std::size_t column = 0; column < ContentsColumns.size(); ++column)
                cells.push_back(contents.cellText(c.row, static_cast<ContentsColumn>(column)));
            EXPECT_EQ(cells, c.cells) << c.what;
        }
    };
    // b.wav has 16000 data bytes plus a 44-byte header, giving 16,044; at 8000 Hz 16-bit mono that
    // is 16000 bytes a second, so 0:01.0. c.txt has no length to show.
    rowsNow({
        {"PCM", 0, {u"1", u"b.wav", u"16,044", u"PCM 8000Hz 16bit 1ch", u"0:01.0"}},
        {"MS ADPCM", 1, {u"2", u"a.wav", u"144", u"MS ADPCM 8000Hz 4bit 1ch", u"0:00.03"}},
        {"no RIFF, no length", 2, {u"3", u"c.txt", u"30", u"WAVではありません", u""}},
    });

    window.selected = {0};
    contents.playSelected();
    // Marking c.txt replaces it with the WAV file; playing row 0 marks b.wav with "▶ ".
    mark(2);
    contents.playRow(0);
    rowsNow({
        {"playing", 0, {u"1", u"▶ b.wav", u"16,044", u"PCM 8000Hz 16bit 1ch", u"0:01.0"}},
        {"marked: the file's size, format and length under the entry's number and name",
         2,
         {u"3", u"※ c.txt", u"8,864", u"PCM 22050Hz 16bit 2ch", u"0:00.1"}},
    });
    // A row both marked and playing shows "※ " before "▶ ".
    mark(0);
    contents.playRow(0);
    rowsNow({{"marked and playing",
              0,
              {u"1", u"※ ▶ b.wav", u"8,864", u"PCM 22050Hz 16bit 2ch", u"0:00.1"}}});
}

TEST_F(ContentsCommandTest, ColumnsHaveTheirTitlesAlignmentsAndWidthSamples) {
    std::vector<std::u16string> titles;
    std::vector<bool> numbers;
    for (const ContentsColumnLook& look : ContentsColumns) {
        titles.emplace_back(look.title);
        numbers.push_back(look.number);
    }
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"番号", u"名前", u"サイズ", u"形式", u"長さ"}));
    // True for the columns holding numbers: index, size and length.
    EXPECT_EQ(numbers, (std::vector<bool>{true, false, true, false, true}));

    // The numbers' widest, the format texts the rows show (each once) and the name's least.
    test::PackBuilder pack;
    // Two extensible PCM entries share one format text; 4.wav claims 1,234,567 bytes to check
    // grouping of seven digits.
    pack.add("1.wav", test::riffOf({test::extensibleFormatChunk(WavePcm), test::dataChunk(8, 8)}));
    pack.add("2.wav", test::riffOf({test::extensibleFormatChunk(WavePcm), test::dataChunk(8, 8)}));
    pack.add("3.txt", test::taggedData("TEXT", 30));
    pack.addClaiming("4.wav", test::riffData(16), 1234567);
    const std::filesystem::path wide = m_dir / "wide.fpk";
    pack.writeTo(wide);
    open(wide);
    EXPECT_EQ(contents.cellText(3, ContentsColumn::Size), u"1,234,567");
    struct Case {
        ContentsColumn column;
        std::vector<std::u16string> samples;
    };
    // Zeros stand for the widest numbers. Format samples list each text once, so rows whose format
    // equals a fixed sample add nothing and only 4.wav's format is appended.
    const Case cases[] = {
        {ContentsColumn::Index, {u"00000"}},
        {ContentsColumn::Name, {u"0000000000000000"}},
        {ContentsColumn::Size, {u"0,000,000,000"}},
        {ContentsColumn::Format,
         {u"PCM 44100Hz 16bit 2ch", u"PCM (extensible) 48000Hz 24bit 2ch", u"WAVではありません",
          contents.cellText(3, ContentsColumn::Format)}},
        {ContentsColumn::Duration, {u"000:00.0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contents.widthSamples(c.column), c.samples) << static_cast<int>(c.column);
}

// The order.

TEST_F(ContentsCommandTest, AColumnClickSortsByItAndASecondOneReversesTheSelectionFollowing) {
    open(m_pack);
    // Follows a.wav through each sort by its row number.
    std::size_t selected = 1; // a.wav
    struct Step {
        ContentsColumn column;
        const char16_t* names;
        bool ascending;
    };
    // A new column starts ascending and a second click on it reverses; by size c.txt (30) comes
    // before a.wav (144) and b.wav (16,044), and by length c.txt, which has none, comes first.
    const Step steps[] = {
        {ContentsColumn::Name, u"a.wav b.wav c.txt ", true},
        {ContentsColumn::Name, u"c.txt b.wav a.wav ", false},
        {ContentsColumn::Size, u"c.txt a.wav b.wav ", true},
        {ContentsColumn::Duration, u"c.txt a.wav b.wav ", true},
        {ContentsColumn::Duration, u"b.wav a.wav c.txt ", false},
        {ContentsColumn::Index, u"b.wav a.wav c.txt ", true},
        {ContentsColumn::Format, u"a.wav b.wav c.txt ", true},
    };
    for (const Step& step : steps) {
        // Maps each old row to its new row, which is how the selection is moved.
        const std::vector<std::size_t> rowNow = contents.sortBy(step.column);
        EXPECT_EQ(names(), step.names) << static_cast<int>(step.column);
        EXPECT_EQ(contents.sortColumn(), step.column);
        EXPECT_EQ(contents.ascending(), step.ascending) << static_cast<int>(step.column);
        ASSERT_EQ(rowNow.size(), 3u);
        // The selected row is remapped, so it must still hold a.wav.
        selected = rowNow[selected];
        EXPECT_EQ(contents.row(selected).name, u"a.wav") << static_cast<int>(step.column);
    }
    // Sorted as the list asks, whatever the order was.
    contents.sort(ContentsColumn::Name, false);
    EXPECT_EQ(names(), u"c.txt b.wav a.wav ");
    EXPECT_TRUE(window.events.empty()) << "the list shows the order itself";
}

// What can be used.

TEST_F(ContentsCommandTest, EachCommandIsEnabledForItsSelectionMarksAndPlaying) {
    open(m_pack);
    struct Case {
        const char* what;
        std::vector<std::size_t> marked;
        bool playing;
        std::vector<std::size_t> selected;
        EnabledCommands enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, false, {}, {false, false, false, false, false, false, true}},
        {"a PCM entry", {}, false, {0}, {true, false, true, false, true, false, true, true, true}},
        {"an entry of a format not played: pressing play says so",
         {},
         false,
         {1},
         {true, false, true, false, true, false, true, true, true}},
        {"no RIFF: nothing to play",
         {},
         false,
         {2},
         {false, false, true, false, true, false, true, true, true}},
        {"two entries: nothing to play or replace",
         {},
         false,
         {0, 1},
         {false, false, false, false, true, false, true, true, false}},
        {"a text marked to be replaced by a WAV file plays it",
         {2},
         false,
         {2},
         {true, false, true, true, true, true, true, true, true}},
        {"one of the selection marked",
         {2},
         false,
         {0, 2},
         {false, false, false, true, true, true, true, true, false}},
        {"a mark elsewhere",
         {2},
         false,
         {0},
         {true, false, true, false, true, true, true, true, true}},
        {"playing, nothing selected",
         {},
         true,
         {},
         {false, true, false, false, false, false, true}},
        {"playing", {}, true, {1, 2}, {false, true, false, false, true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        // Reopening drops the marks and the playing of the previous case.
        contents.openPack(m_pack.u16string());
        for (const std::size_t row : c.marked)
            mark(row);
        if (c.playing)
            contents.playRow(0);
        window.selected = c.selected;
        window.take();
        contents.selectionChanged();
        // selectionChanged sends exactly one event, the enable call; enabledCommands gives the
        // same flags for a selection without the window.
        EXPECT_EQ(window.take().size(), 1u) << c.what;
        EXPECT_EQ(window.enabled, c.enabled) << c.what;
        EXPECT_EQ(contents.enabledCommands(c.selected), c.enabled) << c.what;
    }
}

// Playing.

TEST_F(ContentsCommandTest, PlayingARowAgainAnotherRowToItsEndAndStopping) {
    open(m_pack);
    window.selected = {0};
    const int stopsBefore = sound.stops;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t played;
        int stops;
        std::optional<std::int32_t> playing;
        std::vector<std::u16string> events;
    };
    const std::u16string idle = u"enable: play replace extract";
    const std::u16string playing = u"enable: play stop replace extract";
    // Playing again restarts without counting a stop; c.txt cannot play and clears the playing; a
    // natural end clears it without a stop; stop always reaches the output, even idle; row 3 is
    // past the end and does nothing.
    const Step steps[] = {
        {"play", [&] { contents.playSelected(); }, 1, 0, 1, {u"cells", playing}},
        {"again: from the start", [&] { contents.playSelected(); }, 2, 0, 1, {u"cells", playing}},
        {"another row in its place",
         [&] { contents.playRow(2); },
         2,
         0,
         std::nullopt,
         {u"cells", idle, u"Error: この形式は再生できません。"}},
        {"Enter on a row", [&] { contents.playRow(0); }, 3, 0, 1, {u"cells", playing}},
        {"to its end", [&] { sound.finish(); }, 3, 0, std::nullopt, {u"cells", idle}},
        {"play", [&] { contents.playSelected(); }, 4, 0, 1, {u"cells", playing}},
        {"stop", [&] { contents.stop(); }, 4, 1, std::nullopt, {u"cells", idle}},
        {"stop with nothing playing",
         [&] { contents.stop(); },
         4,
         2,
         std::nullopt,
         {u"cells", idle}},
        {"a row not there", [&] { contents.playRow(3); }, 4, 2, std::nullopt, {}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(sound.played.size(), step.played) << step.what;
        EXPECT_EQ(sound.stops - stopsBefore, step.stops) << step.what;
        EXPECT_EQ(contents.playingEntry(), step.playing) << step.what;
        EXPECT_EQ(window.take(), step.events) << step.what;
    }
    // The sound of b.wav, read from the pack after its count, three records and its header.
    const EntrySound& played = sound.played.back();
    EXPECT_EQ(played.packPath, m_pack.u16string());
    EXPECT_EQ(played.sampleRate, 8000u);
    EXPECT_EQ(played.channels, 1);
    EXPECT_EQ(played.bitsPerSample, 16);
    EXPECT_FALSE(played.floatingPoint);
    EXPECT_EQ(played.dataBytes, 16000);
    // 4 count bytes, three 24-byte records and b.wav's 44-byte header put the data at 120.
    EXPECT_EQ(played.dataStart, 4 + 3 * 24 + 44);

    // Play does nothing unless one row alone is selected.
    for (const std::vector<std::size_t>& selected :
         {std::vector<std::size_t>{}, std::vector<std::size_t>{0, 1}}) {
        window.selected = selected;
        contents.playSelected();
        EXPECT_EQ(sound.played.size(), 4u);
        EXPECT_TRUE(window.take().empty());
    }
}

TEST_F(ContentsCommandTest, AMarkedRowPlaysItsFileAndMarkingStopsWhatPlays) {
    open(m_pack);
    contents.playRow(2);
    window.take();
    contents.playRow(0);
    window.take();
    const int stops = sound.stops;
    window.selected = {2};
    // Marking stops the sound even though the marked row is not the one playing.
    mark(2);
    EXPECT_EQ(sound.stops, stops + 1) << "what plays may no longer be what the row holds";
    EXPECT_EQ(contents.playingEntry(), std::nullopt);

    contents.playSelected();
    ASSERT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(sound.played[1].packPath, m_wave.u16string());
    EXPECT_EQ(sound.played[1].sampleRate, 22050u);
    // Entry 3 is c.txt, now played from the WAV file at its 22050 Hz.
    EXPECT_EQ(contents.playingEntry(), 3);

    window.take();
    contents.edits().unmark(3);
    contents.marksChanged();
    // Neither play (c.txt alone has no RIFF) nor stop is enabled, so unmarking also ended the
    // playing.
    EXPECT_EQ(window.take(), (std::vector<std::u16string>{u"cells", u"enable: replace extract"}));
}

TEST_F(ContentsCommandTest, ASoundThatWillNotStartSaysWhyAndNothingPlays) {
    open(m_pack);
    // The output refuses to start: the attempt is counted, yet nothing plays, no "▶ " appears, and
    // the reason line is added only when one is given.
    sound.starts = false;
    for (const std::u16string& reason :
         {std::u16string(u"出力装置がありません"), std::u16string()}) {
        sound.reason = reason;
        const std::size_t played = sound.played.size();
        contents.playRow(0);
        EXPECT_EQ(sound.played.size(), played + 1);
        EXPECT_EQ(contents.playingEntry(), std::nullopt);
        EXPECT_EQ(contents.cellText(0, ContentsColumn::Name), u"b.wav");
        EXPECT_EQ(window.take(),
                  (std::vector<std::u16string>{
                      u"cells", u"enable:",
                      u"Error: 音声を再生できません。" +
                          (reason.empty() ? std::u16string() : u"\n(" + reason + u")")}));
    }
}

// Extracting.

TEST_F(ContentsCommandTest, TheSelectedEntriesAreExtractedAfterPlayingStops) {
    open(m_pack);
    // From the file's order, so ascending: a.wav, b.wav, c.txt.
    contents.sortBy(ContentsColumn::Name); // a.wav, b.wav, c.txt
    // Row 1 is b.wav, now playing before the extraction.
    contents.playRow(1);
    window.selected = {1, 2};
    window.take();
    const int stopsBefore = sound.stops;
    // Starts at a value, so a null afterwards proves the hook ran with playing already cleared.
    std::optional<std::int32_t> playingDuringExtract = 0;
    window.duringExtract = [&] { playingDuringExtract = contents.playingEntry(); };

    contents.extractSelected();

    // The stop shows in cells and an enable with only extract for two rows, both before the
    // extraction is handed over.
    EXPECT_EQ(window.take(),
              (std::vector<std::u16string>{u"cells", u"enable: extract", u"extract"}));
    ASSERT_EQ(window.extracted.size(), 1u);
    const EntrySelection& chosen = window.extracted[0];
    // Rows 1 and 2 hold b.wav and c.txt, chosen by entry numbers 1 and 3; a.wav, entry 2, is not.
    EXPECT_EQ(chosen.choiceCount(), 2u);
    EXPECT_TRUE(chosen.chooses(1, "b.wav"));
    EXPECT_FALSE(chosen.chooses(2, "a.wav"));
    EXPECT_TRUE(chosen.chooses(3, "c.txt"));
    EXPECT_EQ(playingDuringExtract, std::nullopt);
    EXPECT_EQ(sound.stops, stopsBefore + 1);

    // With nothing selected there is nothing to extract.
    window.selected = {};
    // No selection sends no extraction and no event.
    contents.extractSelected();
    EXPECT_EQ(window.extracted.size(), 1u);
    EXPECT_TRUE(window.take().empty());
}

} // namespace
} // namespace echorift
