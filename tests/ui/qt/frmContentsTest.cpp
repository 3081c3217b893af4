/*
 * Tests the contents window of a pack, whose three entries are b.wav, a.wav and c.txt in pack
 * order, written by init into a fresh temporary directory; some tests overwrite the pack with
 * their own. The tests cover listing and sorting, playing through a recording sound output,
 * handing the selection to the extraction callback, keyboard focus, column widths, read failures,
 * a cut directory, edit marks made by replace, delete, rename, add and drop, saving under a new
 * name with its progress window, aborts and failures, and the question on closing. Each test
 * installs its own ScriptedDialogs and, where sound matters, a RecordingSoundOutput given
 * setSoundOutput. The private helpers find controls by object name, write a PCM replacement file
 * and mark the first row; FileSizeLimit caps the process's file size for one save.
 */
#include "ui/qt/frmContents.h"
#include "ScriptedDialogs.h"
#include "platform/SystemReason.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/RecordingSoundOutput.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/playback/EntrySound.h"
#include "ui/playback/SoundOutputs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace echorift;
using echorift::test::ScriptedDialogs;

class FrmContentsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir.emplace();
        // Entry 1 is PCM b.wav, entry 2 is a.wav in MS ADPCM, entry 3 is the text c.txt.
        test::writeSoundAndTextPack(packPath());
    }
    void cleanup() { m_dir.reset(); }

    void listsEntriesAndSortsThem() {
        // The texts and the order are ContentsCommand's (tests/ui/contents/).
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        // hasContents is true once the pack's directory was read.
        QVERIFY(window.hasContents());
        QTableView* list = view(window);
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({QStringLiteral("番号"), QStringLiteral("名前"),
                                       QStringLiteral("サイズ"), QStringLiteral("形式"),
                                       QStringLiteral("長さ")}));
        QStringList first;
        for (int column = 0; column < model->columnCount(); ++column)
            first << model->index(0, column).data().toString();
        // Row 0 before any sort is entry 1; its length is 16000 data bytes / (8000 Hz × 2 bytes) =
        // 1.0 s, shown as 0:01.0, and its size 16,044 is the whole entry, 44 bytes more than the
        // data.
        QCOMPARE(first, QStringList(
                            {QStringLiteral("1"), QStringLiteral("b.wav"), QStringLiteral("16,044"),
                             QStringLiteral("PCM 8000Hz 16bit 1ch"), QStringLiteral("0:01.0")}));
        // Sizes are right-aligned and names left-aligned, both centred vertically.
        QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignVCenter | Qt::AlignRight);
        QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignVCenter | Qt::AlignLeft);

        list->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("a.wav"));
        // Sorted by name a.wav comes first yet its number still reads 2: the number is the entry's
        // place in the pack, not the row's.
        QCOMPARE(model->index(0, 0).data().toInt(), 2);
        list->sortByColumn(1, Qt::DescendingOrder);
        // Descending by name puts c.txt first.
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("c.txt"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void playsAndStopsTheSelectedEntry() {
        ScriptedDialogs dialogs;
        // Given setSoundOutput, the recorder becomes the output the window plays through for this
        // test.
        test::RecordingSoundOutput sound(setSoundOutput);
        frmContents window(packFile(), [](const EntrySelection&) {});
        QTableView* list = view(window);
        QAbstractItemModel* model = list->model();
        QVERIFY2(!button(window, "cmdStop")->isEnabled(), "nothing plays yet");

        list->selectRow(0);
        button(window, "cmdPlay")->click();
        QCOMPARE(sound.played.size(), 1u);
        QCOMPARE(sound.played[0].sampleRate, 8000u);
        QCOMPARE(sound.played[0].dataBytes, 16000);
        // The playing row shows ▶ before its name, and Stop is enabled only while something plays.
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("▶ b.wav"));
        QVERIFY(button(window, "cmdStop")->isEnabled());
        button(window, "cmdStop")->click();
        // At least one stop reached the output; the marker is gone and Stop is disabled again.
        QVERIFY(sound.stops >= 1);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QVERIFY(!button(window, "cmdStop")->isEnabled());

        // Played to its end, it goes back to idle by itself.
        button(window, "cmdPlay")->click();
        QVERIFY(button(window, "cmdStop")->isEnabled());
        // finish ends the playback from the output's side; the window clears the marker and
        // disables Stop with no click.
        sound.finish();
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QVERIFY(!button(window, "cmdStop")->isEnabled());

        // Which entry plays, and which says why not, is ContentsCommand's (tests/ui/contents/).
        list->selectRow(1);
        // The ADPCM entry reaches the output, and one message owned by the window says the format
        // cannot be played.
        button(window, "cmdPlay")->click();
        QCOMPARE(sound.played.size(), 2u);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("この形式は再生できません。"));
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&window));

        list->selectRow(2);
        // A text entry cannot play, and with several rows selected Play is also disabled.
        QVERIFY2(!button(window, "cmdPlay")->isEnabled(), "no sound in a text entry");
        list->selectAll();
        QVERIFY(!button(window, "cmdPlay")->isEnabled());
    }

    void extractsTheSelectedEntriesSortedOrNot() {
        ScriptedDialogs dialogs;
        // An optional, so the test can tell whether the callback ran at all.
        std::optional<EntrySelection> chosen;
        frmContents window(packFile(), [&](const EntrySelection& entries) { chosen = entries; });
        QTableView* list = view(window);
        QVERIFY(!button(window, "cmdExtract")->isEnabled());

        list->selectRow(0);
        // Rows 0 and 2, entries b.wav and c.txt, are selected.
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The selection stays with its entries when the rows are sorted under it.
        list->sortByColumn(1, Qt::AscendingOrder);
        // After the sort a.wav is row 0 and unselected, while two rows stay selected.
        QCOMPARE(list->selectionModel()->selectedRows(1).size(), 2);
        QVERIFY(!list->selectionModel()->isRowSelected(0, {}));
        button(window, "cmdExtract")->click();
        QVERIFY(chosen);
        // chooses takes an entry's number and name: entries 1 and 3 were chosen, entry 2 was not.
        QVERIFY(chosen->chooses(1, "b.wav"));
        QVERIFY(!chosen->chooses(2, "a.wav"));
        QVERIFY(chosen->chooses(3, "c.txt"));
    }

    void theKeyboardMovesBetweenControlsAndWithinTheList() {
        ScriptedDialogs dialogs;
        test::RecordingSoundOutput sound(setSoundOutput);
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        // Waiting until the window is active makes focus changes and key clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* list = view(window);
        list->setFocus();
        list->selectRow(0);
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);

        // With two rows there is nothing to play, stop or replace: Tab goes on to 追加... and
        // leaves the selection as it was.
        QTest::keyClick(list, Qt::Key_Tab);
        // With two rows selected, Tab skips Play, Stop and Replace and lands on Add.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button(window, "cmdAdd")));
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
        list->setFocus();
        list->selectRow(0);
        // With a single row, Tab lands on Play first.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button(window, "cmdPlay")));

        list->setFocus();
        // End goes to the last row, Home to the first, and Return plays the current row.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(sound.played.size(), 1u);
        QCOMPARE(sound.played[0].sampleRate, 8000u);

        // Enter on a focused button presses it.
        button(window, "cmdStop")->setFocus();
        const int stops = sound.stops;
        // Return on the focused Stop button presses it: one more stop is recorded and Stop
        // disables.
        QTest::keyClick(button(window, "cmdStop"), Qt::Key_Return);
        QVERIFY(sound.stops > stops);
        QVERIFY(!button(window, "cmdStop")->isEnabled());
    }

    void theColumnsAreSizedToTheirSamples() {
        // The samples are ContentsCommand's (tests/ui/contents/): the numbers' widest and every
        // format text the rows show.
        ScriptedDialogs dialogs;
        const std::vector<unsigned char> wide =
            test::riffOf({test::extensibleFormatChunk(WavePcm), test::dataChunk(1234567, 1234567)});
        test::PackBuilder pack;
        // The pack is rewritten with one entry whose format text is the extensible PCM form,
        // longer than the plain PCM texts.
        pack.add("wide.wav", wide);
        pack.writeTo(packPath());
        frmContents window(packFile(), [](const EntrySelection&) {});
        QTableView* list = view(window);
        const QFontMetrics metrics = list->fontMetrics();
        const QString format = list->model()->index(0, 3).data().toString();
        QCOMPARE(format, QStringLiteral("PCM (extensible) 48000Hz 24bit 2ch"));
        // Each column must be wider than its widest sample: the format text, a ten-digit size with
        // separators, and a five-digit number.
        QVERIFY(list->columnWidth(3) > metrics.horizontalAdvance(format));
        QVERIFY(list->columnWidth(2) > metrics.horizontalAdvance(QStringLiteral("0,000,000,000")));
        QVERIFY(list->columnWidth(0) > metrics.horizontalAdvance(QStringLiteral("00000")));
    }

    void aPackThatCannotBeReadSaysSoOverTheParent() {
        // Which pack says what is ContentsCommand's (tests/ui/contents/); the window reads
        // through the file system it is given, here one whose memory runs out, as it could on a
        // huge pack.
        ScriptedDialogs dialogs;
        test::FaultyFileSystem outOfMemory;
        // Every read throws std::bad_alloc, so reading the pack fails.
        outOfMemory.onRead = [](std::size_t) { throw std::bad_alloc(); };
        QWidget parent;
        frmContents window(
            packFile(), [](const EntrySelection&) {}, &parent, outOfMemory);
        QVERIFY(!window.hasContents());
        QCOMPARE(dialogs.messages.size(), 1);
        // The error message is owned by the parent, not by the window, and names the pack below
        // the text.
        QCOMPARE(dialogs.messages[0].owner, &parent);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("メモリが不足しています。\n") + packFile());
    }

    void aCutDirectoryGivesAPartialListThatSaysSo() {
        ScriptedDialogs dialogs;
        // The second record would lie past the end of the pack.
        test::PackBuilder pack;
        pack.add("a.wav", test::riffData(8));
        pack.count(5);
        // One entry is written under a directory whose second record lies past the end of the
        // file.
        pack.writeTo(packPath());
        frmContents window(packFile(), [](const EntrySelection&) {});
        // The window still has contents: the one readable row, one message naming the pack, and a
        // title marked as partial.
        QVERIFY(window.hasContents());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(
            dialogs.messages[0].text,
            QStringLiteral("パックの目録が途中で切れています。読めた項目だけを一覧にします。\n") +
                packFile());
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("内容一覧 - ") + packFile() + QStringLiteral("（一部のみ）"));
        QCOMPARE(view(window)->model()->rowCount(), 1);
    }

    void replaceMarksTheRowPlaysTheFileAndUndoTakesTheMarkAway() {
        ScriptedDialogs dialogs;
        test::RecordingSoundOutput sound(setSoundOutput);
        frmContents window(packFile(), [](const EntrySelection&) {});
        QTableView* list = view(window);
        QAbstractItemModel* model = list->model();
        // Save As stays disabled until some row carries a mark.
        QVERIFY(!saveAs(window)->isEnabled());
        list->selectRow(0);
        QVERIFY(!button(window, "cmdUndo")->isEnabled());
        dialogs.chosenFiles << replacementFile();

        // Replace asks for a file through the scripted open dialog and marks the row with ※.
        button(window, "cmdReplace")->click();

        QCOMPARE(dialogs.openFiles.size(), 1);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("※ b.wav"));
        // The row now shows the replacement's figures: 8,044 is its 8000 data bytes plus 44 bytes
        // of RIFF, format and data headers.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("8,044"));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("PCM 8000Hz 16bit 1ch"));
        QVERIFY(button(window, "cmdUndo")->isEnabled());
        QVERIFY(saveAs(window)->isEnabled());
        button(window, "cmdPlay")->click();
        QCOMPARE(sound.played.size(), 1u);
        // A replaced row plays the replacement file on disk, not the entry in the pack.
        QCOMPARE(QString::fromStdU16String(sound.played[0].packPath), replacementFile());

        // Undo takes the mark away, and with no marks left Save As is disabled again.
        button(window, "cmdUndo")->click();
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QVERIFY(!saveAs(window)->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void deleteMarksRemovedF2RenamesInPlaceAndAddAddsARow() {
        ScriptedDialogs dialogs;
        test::RecordingSoundOutput sound(setSoundOutput);
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* list = view(window);
        QAbstractItemModel* model = list->model();
        list->setFocus();
        list->selectRow(0);

        QTest::keyClick(list, Qt::Key_Delete);
        // Delete marks the row removed with － and gives it its own foreground colour.
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("－ b.wav"));
        QVERIFY(model->index(0, 1).data(Qt::ForegroundRole).isValid());
        // setData refuses this 17-byte name for row 1 and reports it: the single message so far.
        QVERIFY(!model->setData(model->index(1, 1), QStringLiteral("seventeen-bytes.w")));
        QCOMPARE(dialogs.messages.size(), 1);
        list->selectRow(1);
        QTest::keyClick(list, Qt::Key_F2);
        // F2 opens an editor in the cell, which takes focus from the list.
        QVERIFY(QApplication::focusWidget() != list);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x.wav"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The typed name is committed on Return; QTRY_COMPARE lets the commit arrive after the
        // key.
        QTRY_COMPARE(model->index(1, 1).data().toString(), QStringLiteral("x.wav"));
        // Neither Delete nor the Return that closed the editor played anything.
        QVERIFY(sound.played.empty());
        dialogs.chosenFiles << replacementFile();
        button(window, "cmdAdd")->click();
        // Add appends a fourth row marked ＋.
        QCOMPARE(model->rowCount(), 4);
        QVERIFY(model->index(3, 1).data().toString().startsWith(QStringLiteral("＋ ")));
        QVERIFY(saveAs(window)->isEnabled());
    }

    void aWavFileDroppedOnARowMarksThatRow() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        QTableView* list = view(window);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(replacementFile())});
        // The drop point is the centre of row 1's name cell; both events go to the viewport, where
        // the view takes drags.
        const QPoint onSecondRow = list->visualRect(list->model()->index(1, 1)).center();
        QDragEnterEvent enter(onSecondRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(onSecondRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

        QApplication::sendEvent(list->viewport(), &enter);
        QApplication::sendEvent(list->viewport(), &drop);

        QVERIFY(enter.isAccepted());
        QVERIFY(drop.isAccepted());
        // Dropping a WAV file on a row replaces that row's entry, here a.wav.
        QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("※ a.wav"));
        // a.wav is ADPCM: the PCM file is taken with a warning that names both formats (the words
        // are the shared editor's, tested with it).
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&window));
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Warning);
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("MS ADPCM 8000Hz 4bit 1ch")));
        QCOMPARE(dialogs.messages[0].detail, replacementFile());
    }

    void saveAsRunsInTheProgressWindowThenShowsTheSavedPack() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        // One marked row enables Save As.
        markFirstRow(window, dialogs);
        const QString saved = QString::fromStdU16String((*m_dir / "edited.fpk").u16string());
        dialogs.chosenSaveFiles << saved;
        QString progressTitle;
        // The save runs inside the modal progress window Form2, so a zero-delay timer owned by the
        // window fires inside that loop and records the title only while the progress window is
        // shown.
        QTimer::singleShot(0, &window, [&] {
            if (auto* progress = window.findChild<QDialog*>(QStringLiteral("Form2")))
                progressTitle = progress->isVisible() ? progress->windowTitle() : QString();
        });

        // trigger returns only after the save and its progress window are over.
        saveAs(window)->trigger();

        QCOMPARE(progressTitle, QStringLiteral("保存中..."));
        QCOMPARE(dialogs.saveFiles.size(), 1);
        // After saving the window shows the saved pack: the title names it, the mark is gone with
        // the new file's format in place, and Save As is disabled.
        QCOMPARE(window.windowTitle(), QStringLiteral("内容一覧 - ") + saved);
        QCOMPARE(view(window)->model()->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QCOMPARE(view(window)->model()->index(0, 3).data().toString(),
                 QStringLiteral("PCM 8000Hz 16bit 1ch"));
        QVERIFY(!saveAs(window)->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void anAbortedSaveLeavesNoFileAndKeepsTheMarks() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        markFirstRow(window, dialogs);
        dialogs.chosenSaveFiles << QString::fromStdU16String((*m_dir / "edited.fpk").u16string());
        // Command1, the progress window's abort button, is clicked as soon as its loop runs.
        QTimer::singleShot(0, &window, [&] {
            if (auto* abort = window.findChild<QPushButton*>(QStringLiteral("Command1")))
                abort->click();
        });

        saveAs(window)->trigger();

        // The aborted save leaves no file behind, and the mark stays to be saved again.
        QVERIFY(!std::filesystem::exists(*m_dir / "edited.fpk"));
        QCOMPARE(view(window)->model()->index(0, 1).data().toString(), QStringLiteral("※ b.wav"));
        QVERIFY(saveAs(window)->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void closingWithMarksAsksWhetherToDiscardThem() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        markFirstRow(window, dialogs);
        // Cancel answers the first question and OK the second.
        dialogs.answers << MessageAnswer::Cancel << MessageAnswer::Ok;

        window.close();
        // Cancel on the discard question keeps the window open.
        QVERIFY(window.isVisible());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Question);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&window));

        // Escape closes through the same question; OK discards the marks and the window hides.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(dialogs.messages.size(), 2);
    }

    void aFailedSaveSaysWhyInJapaneseWithTheFileAndTheSystemsReason() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        window.show();
        markFirstRow(window, dialogs);
        // The directory's file names are kept to prove afterwards that no file, finished or
        // partial, was left.
        const std::set<std::string> namesBefore = test::fileNamesIn(m_dir->path());

        // Onto a full disk: a limit of the file size stands in for it, as in the command line's
        // test, and the system says that the file grew too large.
        const QString saved = QString::fromStdU16String((*m_dir / "edited.fpk").u16string());
        dialogs.chosenSaveFiles << saved;
        {
            // The limit lasts only for this block, so only the save runs under it; its destructor
            // restores the old limit.
            const FileSizeLimit limit(1000);
            saveAs(window)->trigger();
        }
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&window));
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("保存先のファイルに書き込めません。"));
        QCOMPARE(dialogs.messages[0].detail,
                 saved + reasonBelow(std::make_error_code(std::errc::file_too_large)));

        // Over the pack itself, read-only.
        std::filesystem::permissions(packPath(), std::filesystem::perms::owner_read);
        dialogs.chosenSaveFiles << packFile();
        saveAs(window)->trigger();
        // Permissions are restored before any check, since a failing QCOMPARE returns at once and
        // would leave the pack read-only.
        std::filesystem::permissions(packPath(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[1].text,
                 QStringLiteral("保存先のファイルは読み取り専用なので、上書きできません。"));
        QCOMPARE(dialogs.messages[1].detail,
                 QString::fromStdU16String(std::filesystem::canonical(packPath()).u16string()) +
                     reasonBelow(refusalError(Refusal::ReadOnly)));

        // Nothing was written, and the marks stay to be saved elsewhere.
        QCOMPARE(test::fileNamesIn(m_dir->path()), namesBefore);
        QCOMPARE(view(window)->model()->index(0, 1).data().toString(), QStringLiteral("※ b.wav"));
        QVERIFY(saveAs(window)->isEnabled());
    }

    void theSystemsSoundOutputNamesWhyAFileCannotBePlayed() {
        const std::filesystem::path gone = *m_dir / "gone.wav";
        const EntrySound sound{gone.u16string(), 44, 1600, false, 1, 8000, 16};
        QVERIFY(!soundOutput().play(sound));
        // With the system's own sound output, playing a file that does not exist fails, and
        // failureReason matches the reason the local file system gives for opening that path.
        QCOMPARE(QString::fromStdU16String(soundOutput().failureReason()),
                 QString::fromStdString(reasonText(localFileSystem().openForReading(gone).error)));
    }

private:
    /// Files this process writes grow no larger than `bytes` while it lasts; a write beyond
    /// fails with the system's "file too large" instead of ending the process.
    class FileSizeLimit {
    public:
        // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with
        // file too large instead of ending the process; the old handler is kept for the
        // destructor.
        explicit FileSizeLimit(rlim_t bytes) : m_signal(std::signal(SIGXFSZ, SIG_IGN)) {
            // Only the soft limit changes and the hard limit stays, so raising it back later needs
            // no privilege.
            getrlimit(RLIMIT_FSIZE, &m_before);
            rlimit limit = m_before;
            limit.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() {
            // The limit is restored before the signal handler, so no write can exceed a lowered
            // limit while SIGXFSZ has its old handler.
            setrlimit(RLIMIT_FSIZE, &m_before);
            std::signal(SIGXFSZ, m_signal);
        }
        FileSizeLimit(const FileSizeLimit&) = delete;
        FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    private:
        void (*m_signal)(int);
        rlimit m_before{};
    };

    /// The system's reason for `error`, in brackets on a line of its own.
    static QString reasonBelow(const std::error_code& error) {
        // E.g. a reason text R gives a line break, then (R).
        return QStringLiteral("\n(") + QString::fromStdString(reasonText(error)) +
               QStringLiteral(")");
    }
    QString replacementFile() const {
        // Rewritten on every call: PCM mono 8000 Hz 16-bit with 8000 data bytes, half a second of
        // sound.
        const std::filesystem::path file = *m_dir / "new.wav";
        test::writeFileBytes(file, test::riffOf({test::formatChunk(WavePcm, 1, 8000, 16),
                                                 test::dataChunk(8000, 8000)}));
        return QString::fromStdU16String(file.u16string());
    }
    // Marks row 0 as replaced by new.wav through the scripted open dialog, so exactly one mark
    // exists and Save As becomes enabled.
    void markFirstRow(frmContents& window, ScriptedDialogs& dialogs) const {
        view(window)->selectRow(0);
        dialogs.chosenFiles << replacementFile();
        button(window, "cmdReplace")->click();
    }
    static QAction* saveAs(frmContents& window) {
        return window.findChild<QAction*>(QStringLiteral("mnuSaveAs"));
    }
    std::filesystem::path packPath() const { return *m_dir / "sounds.fpk"; }
    // Converted from UTF-16 so paths with non-ASCII characters keep every character.
    QString packFile() const { return QString::fromStdU16String(packPath().u16string()); }
    static QTableView* view(frmContents& window) {
        return window.findChild<QTableView*>(QStringLiteral("lstEntries"));
    }
    static QPushButton* button(frmContents& window, const char* name) {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Reset in cleanup and made anew in init, so each test function gets an empty directory.
    std::optional<test::TempDir> m_dir;
};

QTEST_MAIN(FrmContentsTest)
#include "frmContentsTest.moc"
