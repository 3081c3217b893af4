/*
 * Qt tests of the progress window `Form2`, driven through `Form2::Main`, which runs one extraction
 * and returns when it is done. Each test builds a pack in a temporary folder and, where needed,
 * schedules a zero-delay timer before the run. That timer fires at the run's first event pump,
 * while the window is shown, so it can inspect or press the window. After `Main` returns, the test
 * checks the extracted files, the messages caught by `ScriptedDialogs` and that the window is
 * gone. `FaultyFileSystem::onRead` lets a test act at the moment a read of a given size happens.
 */
#include "Form2.h"
#include "ExtractEntries.h"
#include "FaultyFileSystem.h"
#include "PackBuilder.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "Utf8Path.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

using namespace echorift;
using namespace echorift::test;

namespace {

// Returns the first top-level `Form2`, or null. A null result after `Main` returns shows that the
// run destroyed its window.
Form2* progressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<Form2*>(window))
            return form;
    }
    return nullptr;
}

/// Calls `check` with the progress window at the run's first event pump.
void atFirstPump(std::function<void(Form2&)> check) {
    // A zero-delay timer fires only once an event loop runs, which first happens inside
    // `Form2::Main`, so this must be called before `Main`. A failing `QVERIFY` here leaves only
    // the lambda, so callers set a flag to prove that the check ran.
    QTimer::singleShot(0, [check = std::move(check)] {
        Form2* window = progressWindow();
        QVERIFY(window != nullptr);
        check(*window);
    });
}

// The request names `voice.fpk` as the pack and `out` as the output folder inside `dir`, and skips
// `nSkip` entries.
ExtractionRequest requestFor(const TempDir& dir, std::int32_t nSkip = 0) {
    return {utf8FromPath(dir / "voice.fpk"), utf8FromPath(dir / "out"), nSkip};
}

} // namespace

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    // The frame is the 288 × 94 client area plus 2-pixel borders, giving 292 × 98. Centred on the
    // 800 × 800 offscreen screen, it starts at (800 − 292) / 2 = 254 and (800 − 98) / 2 = 351.
    void windowWhileRunning() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(100));
        pack.writeTo(dir / "voice.fpk");
        bool checked = false;
        atFirstPump([&](Form2& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("取り出し中..."));
            QVERIFY(window.isVisible());
            QCOMPARE(window.size(), QSize(288, 94));
            QCOMPARE(window.minimumSize(), window.maximumSize());
            const Qt::WindowFlags flags = window.windowFlags();
            QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
            // The offscreen screen is 800 × 800 and its frames are 2 pixels wide.
            QCOMPARE(window.frameGeometry(), QRect(254, 351, 292, 98));

            // The children are found by their object names, so renaming `Command1`, `Label1` or
            // `Label2` breaks these lookups.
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
            // The percentage label must end at x = 273, and it must be at least as wide as the
            // text "100.0%". It must also start to the right of the button, whose right edge is 88
            // + 121 − 1 = 208.
            QCOMPARE(percent->geometry().right() + 1, 232 + 41);
            QCOMPARE(percent->y(), 64);
            QCOMPARE(percent->height(), 17);
            QVERIFY(percent->width() >=
                    percent->fontMetrics().horizontalAdvance(QStringLiteral("100.0%")));
            QVERIFY(percent->geometry().left() > button->geometry().right());
            QCOMPARE(percent->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            QCOMPARE(entryLine->text(), QString());
            QCOMPARE(percent->text(), QString());
            QVERIFY(!window.cancelRequested());

            // The system's close command (Alt+F4) is refused while the run lasts.
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
            checked = true;
        });

        // `Main` returns only after the run ends. By then the window must be gone and the single
        // entry written out.
        Form2::Main(requestFor(dir));

        QVERIFY(checked);
        QVERIFY(progressWindow() == nullptr);
        QVERIFY(std::filesystem::exists(dir / "out" / "a.wav"));
    }

    // The click is posted through a zero-delay timer, so it is taken in at the next pump, after
    // the first full-size read. Two full-size reads in all show that the entry in progress was
    // still finished. `b.wav` is never written, and no message is shown for an abort.
    void abortFinishesEntryThenNextRunStartsAfresh() {
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        PackBuilder pack;
        pack.add("a.wav", riffData(70008, 1));
        pack.add("b.wav", riffData(100, 2));
        pack.writeTo(dir / "voice.fpk");
        ScriptedDialogs dialogs;
        FaultyFileSystem fileSystem;
        int chunks = 0;
        fileSystem.onRead = [&](std::size_t size) {
            // Abort while the first chunk of a three-chunk entry is in hand.
            if (size == CopyChunkSize && chunks++ == 0) {
                QTimer::singleShot(0, [] {
                    QTest::mouseClick(
                        progressWindow()->findChild<QPushButton*>(QStringLiteral("Command1")),
                        Qt::LeftButton);
                });
            }
        };

        Form2::Main(requestFor(dir), fileSystem);

        QCOMPARE(chunks, 2);
        QCOMPARE(readFileBytes(dir / "out" / "a.wav"), expectedOutput(riffData(70008, 1)));
        QVERIFY(!std::filesystem::exists(dir / "out" / "b.wav"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(progressWindow() == nullptr);

        // The second run has no read hook. Its window must start with no cancel request and empty
        // labels, so nothing is carried over from the aborted run.
        fileSystem.onRead = nullptr;
        bool checked = false;
        atFirstPump([&](Form2& window) {
            QVERIFY(!window.cancelRequested());
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString());
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());
            checked = true;
        });

        Form2::Main(requestFor(dir), fileSystem);

        QVERIFY(checked);
        QCOMPARE(readFileBytes(dir / "out" / "b.wav"), expectedOutput(riffData(100, 2)));
    }

    // No pack is written, so opening fails. The window is caught at the first pump so the test can
    // check that the error message is owned by it.
    void failureShownOverProgressWindow() {
        TempDir dir;
        ScriptedDialogs dialogs;
        Form2* shown = nullptr;
        atFirstPump([&](Form2& window) { shown = &window; });

        Form2::Main(requestFor(dir));

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルがオープンできません。"));
        QVERIFY(shown != nullptr);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(shown));
        QVERIFY(progressWindow() == nullptr);
    }

    // An output file that already exists as a folder makes the last of 201 entries fail. At the
    // moment the message is shown, the labels still name that entry ("201... folder.wav") and show
    // 201 / 201 = 100.0%.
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

// `QTEST_MAIN` makes the QApplication that the widgets need.
QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
