/*
 * Tests the progress window of an extraction run. Each test builds a small pack in a temporary
 * folder and calls Form2::Main, which shows the window and returns only when the run has ended.
 * Because Main blocks, the window is checked from inside the run: either from a zero-delay timer
 * that fires at the run's first event pump, or from FaultyFileSystem read hooks. ScriptedDialogs
 * records each message instead of showing a box, so failures are checked after Main returns.
 * TickingClock decides when a screen picture passes, and so when queued texts reach the labels.
 */
#include "ui/qt/Form2.h"
#include "ScriptedDialogs.h"
#include "extract/ExtractEntries.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/TickingClock.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

using namespace echorift;
using namespace echorift::test;

namespace {

// Builds the expected reason through the same reasonText the program uses, so expected details
// follow the platform's wording for the error rather than a fixed string.
QString reason(std::errc error) {
    return QString::fromStdString(reasonText(std::make_error_code(error)));
}

// Returns the first top-level Form2, or null. Tests use it to reach the window during a run and to
// prove that none is left once Main has returned.
Form2* progressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<Form2*>(window))
            return form;
    }
    return nullptr;
}

/// Calls `check` with the progress window at the run's first event pump.
void atFirstPump(std::function<void(Form2&)> check) {
    // A zero-delay single shot fires at the first event pump, which happens inside Main's run. A
    // failing QVERIFY returns only from this lambda, so `check` is skipped; the caller's `checked`
    // flag then stays false, and the test fails after Main.
    QTimer::singleShot(0, [check = std::move(check)] {
        Form2* window = progressWindow();
        QVERIFY(window != nullptr);
        check(*window);
    });
}

// The pack is always dir/voice.fpk and the output folder dir/out; nSkip is passed through as it
// stands, and every test here leaves it 0.
ExtractionRequest requestFor(const TempDir& dir, std::int32_t nSkip = 0) {
    return {utf8FromPath(dir / "voice.fpk"), utf8FromPath(dir / "out"), nSkip};
}

} // namespace

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    // A one-entry run whose window is inspected while it lasts; afterwards the entry must have
    // been written and the window gone.
    void windowWhileRunning() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(100));
        pack.writeTo(dir / "voice.fpk");
        QWidget owner;
        bool checked = false;
        atFirstPump([&](Form2& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("取り出し中..."));
            QVERIFY(window.isVisible());
            // The client area is 288 × 94. With 2-pixel frames the frame is 292 × 98, and centred
            // on the 800 × 800 screen it starts at ((800 − 292) / 2, (800 − 98) / 2) = (254, 351),
            // as checked below.
            QCOMPARE(window.size(), QSize(288, 94));
            // Equal minimum and maximum sizes keep the window from being resized.
            QCOMPARE(window.minimumSize(), window.maximumSize());
            const Qt::WindowFlags flags = window.windowFlags();
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // A dialog of the main window: it cannot be minimised or left behind it.
            QCOMPARE(window.windowType(), Qt::Dialog);
            // The dialog belongs to the widget passed to Main, not to whichever window is active.
            QCOMPARE(window.parentWidget(), &owner);
            // The offscreen screen is 800 × 800 and its frames are 2 pixels wide.
            QCOMPARE(window.frameGeometry(), QRect(254, 351, 292, 98));

            auto* button = window.findChild<QPushButton*>(QStringLiteral("Command1"));
            auto* entryLine = window.findChild<QLabel*>(QStringLiteral("Label1"));
            auto* percent = window.findChild<QLabel*>(QStringLiteral("Label2"));
            QVERIFY(button && entryLine && percent);
            QCOMPARE(button->text(), QStringLiteral("中断"));
            QCOMPARE(button->geometry(), QRect(88, 56, 121, 25));
            QCOMPARE(entryLine->geometry(), QRect(8, 16, 273, 25));
            QCOMPARE(entryLine->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
            // A name such as "<b>x</b>" is shown as it is, never as markup.
            QCOMPARE(entryLine->textFormat(), Qt::PlainText);
            QCOMPARE(entryLine->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
            QCOMPARE(entryLine->font().pointSize(), 12);
            // QRect::right() is inclusive, so right() + 1 is the label's exclusive right edge.
            QCOMPARE(percent->geometry().right() + 1, 232 + 41);
            QCOMPARE(percent->y(), 64);
            QCOMPARE(percent->height(), 17);
            // The percent label is at least wide enough for "100.0%", so the text at the end of a
            // run is never cut off.
            QVERIFY(percent->width() >=
                    percent->fontMetrics().horizontalAdvance(QStringLiteral("100.0%")));
            // The label sits to the right of the button, so the two never overlap.
            QVERIFY(percent->geometry().left() > button->geometry().right());
            QCOMPARE(percent->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            QCOMPARE(entryLine->text(), QString());
            QCOMPARE(percent->text(), QString());
            QVERIFY(!window.cancelRequested());
            // Return does not act as a click on the abort button; only Escape, the button itself
            // or a close request abort the run.
            QTest::keyClick(&window, Qt::Key_Return);
            QVERIFY(!window.cancelRequested());

            // The thin bar for the whole run lies under the labels, inside the window.
            auto* bar = window.findChild<QProgressBar*>(QStringLiteral("RunProgress"));
            QVERIFY(bar != nullptr);
            QVERIFY(window.rect().contains(bar->geometry()));
            QVERIFY(bar->geometry().top() > button->geometry().bottom());
            QVERIFY(bar->geometry().top() > percent->geometry().bottom());
            QCOMPARE(bar->value(), 0);

            // The system's close command (close box, Alt+F4) asks for the abort while the run
            // lasts; the window stays until the run ends.
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
            QVERIFY(window.cancelRequested());
            QCOMPARE(button->text(), QStringLiteral("中断中..."));
            checked = true;
        });

        // Blocks until the run ends; passing `owner` makes the window its dialog.
        Form2::Main(requestFor(dir), &owner);

        QVERIFY(checked);
        QVERIFY(progressWindow() == nullptr);
        QVERIFY(std::filesystem::exists(dir / "out" / "a.wav"));
    }

    // Aborting during an entry lets that entry finish and skips the rest. A second run through the
    // same objects must then begin with no abort pending and empty labels.
    void abortFinishesEntryThenNextRunStartsAfresh() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(70008, 1));
        pack.add("b.wav", riffData(100, 2));
        pack.writeTo(dir / "voice.fpk");
        ScriptedDialogs dialogs;
        FaultyFileSystem fileSystem;
        // A screen picture passes at every reading: every pump looks at the input and shows
        // the latest state, and every copy step is one chunk.
        TickingClock clock;
        int chunks = 0;
        QPushButton* button = nullptr;
        bool heard = false;
        int barMidway = 0;
        // Called with the size of each read. Reads under 10000 bytes, those of the pack's index
        // and of b.wav, are ignored.
        fileSystem.onRead = [&](std::size_t size) {
            // Only the chunks of a.wav: 30000, 30000 and 10000 bytes.
            if (size < 10000)
                return;
            ++chunks;
            // Abort while the first chunk of a three-chunk entry is in hand.
            if (chunks == 1) {
                button = progressWindow()->findChild<QPushButton*>(QStringLiteral("Command1"));
                // The click is queued rather than made inside the read, so it reaches the window
                // only at the run's next event pump, as a real click would.
                QTimer::singleShot(0, [&] { QTest::mouseClick(button, Qt::LeftButton); });
                return;
            }
            // At the second chunk nothing is checked; by the third, pumps have run since the
            // queued click and the window shows the new state.
            if (chunks == 2)
                return;
            // While the entry is still copied, the window shows the abort was heard, and how far
            // the copy has come.
            heard = !button->isEnabled() && button->text() == QStringLiteral("中断中...");
            // The bar is read while a.wav is still unfinished and b.wav is untouched.
            barMidway = progressWindow()->findChild<QProgressBar*>()->value();
        };

        // This overload takes the file system and clock, so reads can be hooked and screen
        // pictures timed.
        const RunSummary summary =
            Form2::Main(requestFor(dir), nullptr, fileSystem, clock.reader());

        // All three chunks were read: the abort does not cut short the entry in hand.
        QCOMPARE(chunks, 3);
        QCOMPARE(runStatusText(summary),
                 QStringLiteral("中断しました: 1 個目まで書き出しました").toStdU16String());
        QVERIFY(heard);
        // The bar shows the whole run: within the first of its two entries it stays below half.
        QVERIFY2(barMidway > 0 && barMidway < 500, qPrintable(QString::number(barMidway)));
        QCOMPARE(readFileBytes(dir / "out" / "a.wav"), expectedOutput(riffData(70008, 1)));
        QVERIFY(!std::filesystem::exists(dir / "out" / "b.wav"));
        // An abort is not an error, so no message is shown.
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(progressWindow() == nullptr);

        // The hook is cleared so the second run is not aborted; the same file system and clock are
        // reused.
        fileSystem.onRead = nullptr;
        bool checked = false;
        // A fresh window at the first pump: no abort carried over from the previous run and no
        // text left in the labels.
        atFirstPump([&](Form2& window) {
            QVERIFY(!window.cancelRequested());
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString());
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());
            checked = true;
        });

        Form2::Main(requestFor(dir), nullptr, fileSystem, clock.reader());

        QVERIFY(checked);
        QCOMPARE(readFileBytes(dir / "out" / "b.wav"), expectedOutput(riffData(100, 2)));
    }

    // A line too wide for the entry label is shortened in the middle. The index prefix and the end
    // of the name stay visible, and the whole line goes into the tooltip.
    void longEntryLineKeepsIndexAndNameEnd() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(100));
        pack.writeTo(dir / "voice.fpk");
        TickingClock clock;
        bool checked = false;
        atFirstPump([&](Form2& window) {
            auto* entryLine = window.findChild<QLabel*>(QStringLiteral("Label1"));
            const QString line = QStringLiteral("101... Not Wav format (音声音声音声音声)");
            // Texts reach the labels at the first pump after a screen picture has passed.
            const auto show = [&window, &clock](const std::string& text) {
                window.setEntryLine(text);
                clock.time += PumpInterval;
                window.pumpEvents();
            };
            show(line.toStdString());
            const QString shown = entryLine->text();
            // The shortened text must fit the label's content width.
            QVERIFY(entryLine->fontMetrics().horizontalAdvance(shown) <=
                    entryLine->contentsRect().width());
            // QChar(0x2026) is the ellipsis "…" that marks where text was cut.
            QVERIFY2(shown.startsWith(QStringLiteral("101... ")) &&
                         shown.endsWith(QStringLiteral("音声)")) && shown.contains(QChar(0x2026)),
                     qPrintable(shown));
            QCOMPARE(entryLine->toolTip(), line);
            // A line that fits is shown whole.
            show("7... a.wav");
            QCOMPARE(entryLine->text(), QStringLiteral("7... a.wav"));
            checked = true;
        });

        // With tick set to zero, the run's own readings move no time on; only show's PumpInterval
        // steps let texts through.
        clock.tick = RunClock::duration::zero();
        Form2::Main(requestFor(dir), nullptr, localFileSystem(), clock.reader());

        QVERIFY(checked);
    }

    // A folder stands where an output file must go, so writing it fails with is_a_directory. The
    // entry name is stored in CP932 and must be named in the message as the decoded UTF-8 path.
    void failureNamesItsFile() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        // A folder where the output should go.
        std::filesystem::create_directory(dir / "out" / pathFromUtf8("レ.wav"));
        PackBuilder pack;
        pack.add("\x83\x8C.wav", riffData(100)); // "レ.wav" in CP932
        pack.writeTo(dir / "voice.fpk");
        ScriptedDialogs dialogs;

        Form2::Main(requestFor(dir));

        // Exactly one message: the run stops at the first failure.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルアクセスエラーです。"));
        // The file, and below it the system's reason.
        QCOMPARE(dialogs.messages[0].detail,
                 QDir::toNativeSeparators(
                     QString::fromStdString(utf8FromPath(dir / "out" / pathFromUtf8("レ.wav")))) +
                     QStringLiteral("\n(") + reason(std::errc::is_a_directory) +
                     QStringLiteral(")"));
    }

    // Escape acts like the abort button: the window stays and the button shows the abort was
    // heard.
    void escapePressesTheAbort() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(100));
        pack.writeTo(dir / "voice.fpk");
        bool checked = false;
        atFirstPump([&](Form2& window) {
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(window.isVisible());
            QVERIFY(window.cancelRequested());
            QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
                     QStringLiteral("中断中..."));
            checked = true;
        });
        Form2::Main(requestFor(dir));
        QVERIFY(checked);
    }

    // b.wav claims 40 bytes but only 20 follow, so the second entry runs past the end of the pack.
    // The detail then names the pack's path with the reason in Japanese below it.
    void damagedPackIsExplainedBelowItsPath() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(100));
        pack.addClaiming("b.wav", riffData(20), 40); // the pack ends inside it
        pack.writeTo(dir / "voice.fpk");
        ScriptedDialogs dialogs;

        Form2::Main(requestFor(dir));

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルアクセスエラーです。"));
        QCOMPARE(dialogs.messages[0].detail,
                 QDir::toNativeSeparators(QString::fromStdString(utf8FromPath(dir / "voice.fpk"))) +
                     QStringLiteral("\n(2 番目の項目がパックの外にあります\n"
                                    "（パックが途中で切れています）)"));
    }

    // Neither the pack nor the output folder exists, so opening the pack fails. The message must
    // still be owned by the progress window, which Main then closes.
    void failureShownOverProgressWindow() {
        TempDir dir;
        ScriptedDialogs dialogs;
        Form2* shown = nullptr;
        atFirstPump([&](Form2& window) { shown = &window; });

        Form2::Main(requestFor(dir));

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルがオープンできません。"));
        QCOMPARE(dialogs.messages[0].detail,
                 QDir::toNativeSeparators(QString::fromStdString(requestFor(dir).src)) +
                     QStringLiteral("\n(") + reason(std::errc::no_such_file_or_directory) +
                     QStringLiteral(")"));
        QVERIFY(shown != nullptr);
        // The message's owner is the same window captured at the first pump.
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(shown));
        QVERIFY(progressWindow() == nullptr);
    }

    // With 200 good entries first, folder.wav is entry 201 (indices start at 1). When its message
    // is shown, the labels behind the box must already name it and show 100.0%.
    void failureShownOverTheEntryThatFailed() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        for (int i = 0; i < 200; ++i)
            pack.add("ok" + std::to_string(i) + ".wav", riffData(100, i));
        pack.add("folder.wav", riffData(100));
        pack.writeTo(dir / "voice.fpk");
        std::filesystem::create_directory(dir / "out" / "folder.wav");
        ScriptedDialogs dialogs;
        QString line;
        QString percent;
        // Called as a message is shown, so the labels are read as they are behind the box.
        dialogs.onMessage = [&](QWidget* owner) {
            line = owner->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            percent = owner->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        };

        Form2::Main(requestFor(dir));

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(line, QStringLiteral("201... folder.wav"));
        QCOMPARE(percent, QStringLiteral("100.0%"));
    }
};

// Creates the QApplication the window tests need and runs each private slot in turn.
QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
