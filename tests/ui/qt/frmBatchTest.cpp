/*
 * Tests the batch extraction window: each test function writes five packs of two WAV entries each,
 * plus an empty out folder, into a fresh temporary directory. The tests press the window's named
 * buttons and read the pack list's columns, column 0 holding each pack's path and column 1 its
 * state text. They cover adding and removing rows, a full run with per-pack states and a summary,
 * an abort while entry reads are held, the check that stops a run over a missing pack, and the
 * main window opening this window for several dropped packs. Each test makes its own
 * ScriptedDialogs to script chosen files and folders and to record messages and launched URLs.
 */
#include "ui/qt/frmBatch.h"
#include "ScriptedDialogs.h"
#include "platform/SystemReason.h"
#include "support/FaultyFileSystem.h"
#include "support/HeldReads.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "ui/qt/Form1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <optional>

using namespace echorift;
using echorift::test::ScriptedDialogs;

namespace {

// Looks a child up by type and object name and ends the whole run with qFatal when it is missing,
// so callers use the pointer without checks.
template <typename Control> Control* control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return found;
}

// Gathers column `index` of every top-level row of lstPacks, in row order.
QStringList column(QWidget& window, int index) {
    auto* list = control<QTreeWidget>(window, "lstPacks");
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

/// Drags `urls` onto `target` and drops them there.
void dropOn(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // The drag-enter goes first, as in a real drag, so a widget that checks the data on entry sees
    // it before the drop; both events borrow the stack-held mime data.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class FrmBatchTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir.emplace();
        // Every pack holds one.wav and two.wav, so a finished pack reports two entries.
        for (const char* name : {"a.fpk", "b.fpk", "c.fpk", "d.fpk", "e.fpk"}) {
            test::PackBuilder builder;
            builder.add("one.wav", test::riffData(100, 1));
            builder.add("two.wav", test::riffData(200, 2));
            builder.writeTo(path(name));
        }
        // The output folder must exist before the window is given it.
        std::filesystem::create_directory(path("out"));
    }
    void cleanup() { m_dir.reset(); }

    void addsAndRemovesRows() {
        ScriptedDialogs dialogs;
        frmBatch window({pack("a.fpk")}, pack("out"));
        // The second Add picks a.fpk, which is already listed; the final comparison shows it is
        // not listed twice.
        dialogs.chosenFiles << pack("b.fpk") << pack("a.fpk");
        control<QPushButton>(window, "cmdAdd")->click();
        control<QPushButton>(window, "cmdAdd")->click();
        dialogs.chosenFolders << QString::fromStdString(m_dir->path().string());
        // Adding the whole directory appends only c, d and e, the packs not yet listed; the out
        // folder does not become a row.
        control<QPushButton>(window, "cmdAddFolder")->click();
        QCOMPARE(column(window, 0), QStringList({pack("a.fpk"), pack("b.fpk"), pack("c.fpk"),
                                                 pack("d.fpk"), pack("e.fpk")}));

        auto* list = control<QTreeWidget>(window, "lstPacks");
        auto* remove = control<QPushButton>(window, "cmdRemove");
        // cmdRemove is enabled only while rows are selected.
        QVERIFY(!remove->isEnabled());
        list->topLevelItem(1)->setSelected(true);
        list->topLevelItem(3)->setSelected(true);
        QVERIFY(remove->isEnabled());
        // Removing rows 1 and 3 (b and d) from a to e leaves a, c and e.
        remove->click();
        QCOMPARE(column(window, 0), QStringList({pack("a.fpk"), pack("c.fpk"), pack("e.fpk")}));

        // Dropped packs join the list.
        dropOn(list->viewport(), {QUrl::fromLocalFile(pack("b.fpk"))});
        QCOMPARE(column(window, 0).last(), pack("b.fpk"));
    }

    void runsShowsStatesAndSums() {
        ScriptedDialogs dialogs;
        frmBatch window({pack("a.fpk"), pack("b.fpk")}, pack("out"));
        auto* extract = control<QPushButton>(window, "cmdExtract");
        auto* open = control<QPushButton>(window, "cmdOpenOut");
        // The click raises a confirmation, answered OK because answers is empty, then returns
        // while the run goes on: both rows wait, Extract and open-output are off and Abort is on.
        extract->click();
        QCOMPARE(column(window, 1),
                 QStringList({QStringLiteral("待機中"), QStringLiteral("待機中")}));
        QVERIFY(!extract->isEnabled());
        QVERIFY(!open->isEnabled());
        QVERIFY(control<QPushButton>(window, "cmdAbort")->isEnabled());

        // Extract is enabled again when the batch ends; the test polls for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(extract->isEnabled(), 20000);
        QCOMPARE(column(window, 1),
                 QStringList({QStringLiteral("完了 2 個"), QStringLiteral("完了 2 個")}));
        // A finished batch leaves the progress bar at 1000.
        QCOMPARE(control<QProgressBar>(window, "barBatch")->value(), 1000);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Confirm);
        QCOMPARE(dialogs.messages[1].kind, MessageKind::Information);
        QVERIFY(dialogs.messages[1].text.startsWith(QStringLiteral("取り出しが終わりました。")));
        // Each pack extracts into a folder of out named after the pack without its extension, e.g.
        // b.fpk's two.wav goes to out/b/two.wav.
        QVERIFY(std::filesystem::exists(path("out") / "b" / "two.wav"));
        QVERIFY(!control<QPushButton>(window, "cmdAbort")->isEnabled());

        QVERIFY(open->isEnabled());
        open->click();
        // Open-output hands the output folder to openUrl as a file URL.
        QCOMPARE(dialogs.urls, QStringList({QUrl::fromLocalFile(pack("out")).toString()}));
    }

    void abortFinishesTheEntriesInHand() {
        ScriptedDialogs dialogs;
        // Every first read of an entry's data waits until the abort was given.
        test::HeldReads entryReads(100);
        frmBatch window({pack("a.fpk"), pack("b.fpk"), pack("c.fpk"), pack("d.fpk"), pack("e.fpk")},
                        pack("out"), nullptr, entryReads.fileSystem);
        auto* abort = control<QPushButton>(window, "cmdAbort");
        control<QPushButton>(window, "cmdExtract")->click();
        // Abort is pressed inside whileHeld, while entry reads are still held, so it lands with
        // packs mid-run.
        entryReads.whileHeld([&] {
            abort->click();
            // While the abort is under way the button shows its aborting text and stays disabled;
            // it reads 中断 again once the batch is over.
            QCOMPARE(abort->text(), QStringLiteral("中断中..."));
            QVERIFY(!abort->isEnabled());
            // Esc waits for the batch.
            QTest::keyClick(&window, Qt::Key_Escape);
        });

        QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>(window, "cmdExtract")->isEnabled(), 20000);
        const QStringList states = column(window, 1);
        // The first pack finishes the one entry it already had in hand and reports it; on failure
        // all states are printed joined by bars.
        QVERIFY2(states.first() == QStringLiteral("中止 1 個"), qPrintable(states.join(u'|')));
        // No more than four packs run at once: the fifth never starts.
        QCOMPARE(states.last(), QStringLiteral("未実行"));
        // The confirmation and then the summary that says the run was aborted.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages[1].text.startsWith(QStringLiteral("中断しました。")));
        QCOMPARE(abort->text(), QStringLiteral("中断"));
        // No output folder exists for e.fpk, since it never started.
        QVERIFY(!std::filesystem::exists(path("out") / "e"));
    }

    void checksBeforeTheRun() {
        ScriptedDialogs dialogs;
        frmBatch window({pack("a.fpk"), pack("missing.fpk")}, pack("out"));
        control<QPushButton>(window, "cmdExtract")->click();
        // One message only: the missing pack is found before the confirmation, so no Confirm is
        // recorded.
        QCOMPARE(dialogs.messages.size(), 1);
        // The pack named with the system's reason, as the main window names it.
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("ターゲットファイルが見つかりません。\n") + pack("missing.fpk") +
                     QStringLiteral("\n(") +
                     QString::fromStdString(
                         reasonText(std::make_error_code(std::errc::no_such_file_or_directory))) +
                     u')');
        // The missing pack's row, row 1, becomes current, and Extract stays enabled for another
        // try.
        QCOMPARE(control<QTreeWidget>(window, "lstPacks")->currentIndex().row(), 1);
        QVERIFY(control<QPushButton>(window, "cmdExtract")->isEnabled());
    }

    void severalPacksDroppedOnTheMainWindowOpenIt() {
        ScriptedDialogs dialogs;
        // The main window's run function returns an empty summary, so nothing is extracted by it.
        Form1 form(QString(), [](const ExtractionRequest&, QWidget&) { return RunSummary(); });
        QStringList listed;
        // The batch window opens modally inside the drop, so its inspection is queued as a
        // zero-delay timer that runs in the modal loop, reads the list and closes the window,
        // letting dropOn return.
        QTimer::singleShot(0, [&] {
            auto* batch = qobject_cast<frmBatch*>(QApplication::activeModalWidget());
            QVERIFY(batch != nullptr);
            listed = column(*batch, 0);
            batch->close();
        });
        dropOn(control<QLineEdit>(form, "Text1"),
               {QUrl::fromLocalFile(pack("a.fpk")), QUrl::fromLocalFile(pack("b.fpk"))});
        // Both packs are listed in drop order, and the main window's path field stays empty.
        QCOMPARE(listed, QStringList({pack("a.fpk"), pack("b.fpk")}));
        QVERIFY(control<QLineEdit>(form, "Text1")->text().isEmpty());
    }

private:
    // Every file in a test lives in its own temporary directory; pack gives the same path as a
    // QString for the window's API.
    std::filesystem::path path(const char* name) const { return *m_dir / name; }
    QString pack(const char* name) const { return QString::fromStdString(path(name).string()); }

    std::optional<test::TempDir> m_dir;
};

QTEST_MAIN(FrmBatchTest)
#include "frmBatchTest.moc"
