/*
 * Exercises the main window Form1 through its widgets, found by object name, while ScriptedDialogs
 * stands in for message boxes, file and folder dialogs and URL opening, and RecordedForm swaps the
 * extraction run for a recorder. The tests cover captions and layout, window geometry, tab order
 * and keys, argument loading, the skip-count field, drag and drop, trimming when focus leaves, the
 * status line after a run, handing over a second start, and the menus. Any run needs a pack file
 * that exists, which writeOneBytePack or PackBuilder writes into a temporary folder. The geometry
 * checks assume the offscreen platform's 800 × 800 screen.
 */
#include "ui/qt/Form1.h"
#include "ScriptedDialogs.h"
#include "support/PackBuilder.h"
#include "ui/qt/ProcessInfo.h"
#include "ui/qt/frmAbout.h"
#include "ui/qt/frmContents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <optional>

using namespace echorift;
using echorift::test::ScriptedDialogs;

namespace {

// Expected whenever extraction or the contents window is asked for with no pack path in Text1.
const QString NoPathMessage = QStringLiteral("ターゲットファイル名を入力してください。");
// The line break is a bare carriage return, and the text is compared exactly.
const QString ConfirmMessage =
    QStringLiteral("音声ファイルを取り出します。\r開始してもよろしいですか？");

// qFatal stops the whole test program instead of failing one test, so a renamed control halts
// every later test too.
template <typename T> T* control(QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return found;
}

/// A main window whose runs are only recorded.
struct RecordedForm {
    // Members are built in declaration order, so runs, owners, summary and duringRun exist before
    // form takes the lambda that captures this, and are destroyed after it. The window is shown
    // and must become active, because the focus and key tests depend on it.
    explicit RecordedForm(const QString& arguments = {})
        : form(arguments, [this](const ExtractionRequest& request, QWidget& owner) {
              runs.push_back(request);
              owners.push_back(&owner);
              // Lets a test act while a run is still in progress, inside the synchronous click
              // that started it.
              if (duringRun)
                  duringRun();
              // Each run returns whatever summary the test set before clicking.
              return summary;
          }) {
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("main window not active");
    }
    std::vector<ExtractionRequest> runs;
    /// The window each run's progress window was to be in front of.
    std::vector<QWidget*> owners;
    // The RunSummary that every recorded run hands back to the form.
    RunSummary summary;
    std::function<void()> duringRun;
    Form1 form;
};

/// Types each character of `text` as a key whose code the keyboard does not know, as a
/// keyboard layout or an input method without composition delivers wide characters.
void typeKeys(QWidget* widget, const QString& text) {
    // With Qt::Key_unknown the widget has only the event's text to go by, one character per press
    // and release.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

/// A file of one byte, "voice.fpk", in `dir`: enough for the extract button's checks. Empty when
/// it could not be written.
QString writeOneBytePack(const QTemporaryDir& dir) {
    const QString pack = dir.filePath(QStringLiteral("voice.fpk"));
    QFile file(pack);
    // The pack path is returned only when the open and a write of exactly one byte both succeed;
    // otherwise the string is empty, which callers test with isEmpty. The file closes when it goes
    // out of scope.
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1 ? pack : QString();
}

/// Runs the application's event loop until the program ends, or gives up with 1.
int runUntilQuit() {
    // If nothing quits within 10000 ms the loop exits with 1, so a hang fails the test instead of
    // blocking it; a normal quit gives 0.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(10000);
    return QCoreApplication::exec();
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // Fields and the frame have empty captions, and only labels and buttons have their caption
    // compared; Check1 is a button, so its text must be empty too.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Frame1") << "Frame1"
                                << ""
                                << "";
        QTest::newRow("Label1_0") << "Label1_0" << QStringLiteral("ターゲットファイル名") << "";
        QTest::newRow("Command3") << "Command3" << QStringLiteral("参照...")
                                  << QStringLiteral("ターゲットファイル選択");
        QTest::newRow("Text1") << "Text1"
                               << ""
                               << "";
        QTest::newRow("Label1_2") << "Label1_2" << QStringLiteral("出力先フォルダ") << "";
        QTest::newRow("Command2") << "Command2" << QStringLiteral("参照...")
                                  << QStringLiteral("フォルダ選択");
        QTest::newRow("Text2") << "Text2"
                               << ""
                               << "";
        QTest::newRow("Check1") << "Check1"
                                << ""
                                << QStringLiteral(
                                       "最初の方のファイルが不要な場合はチェックしてください。");
        QTest::newRow("Label1_4") << "Label1_4" << QStringLiteral("最初の") << "";
        QTest::newRow("Text3") << "Text3"
                               << ""
                               << "";
        QTest::newRow("Label1_3") << "Label1_3" << QStringLiteral("個のファイルは無視する。") << "";
        QTest::newRow("Command1") << "Command1" << QStringLiteral("取り出し実行")
                                  << QStringLiteral("取り出しを開始します。");
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        // The form is never shown; the search goes through every descendant of the central widget.
        Form1 form(QString(), [](const ExtractionRequest&, QWidget&) { return RunSummary{}; });
        auto* widget = form.centralWidget()->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->toolTip(), toolTip);
        // Widgets that are neither labels nor buttons only have their tool tip compared.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    void layoutFitsAndNothingOverlaps() {
        Form1 form(QString(), [](const ExtractionRequest&, QWidget&) { return RunSummary{}; });
        const QRect client(QPoint(0, 0), form.centralWidget()->size());
        const QList<QWidget*> controls =
            form.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The twelve direct children are the twelve rows of controls_data; the status line lives
        // in the status bar, not among them.
        QCOMPARE(controls.size(), 12);
        const auto isField = [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w); };
        for (const QWidget* control : controls) {
            const QString name = control->objectName();
            // The etched rule runs across the top, one pixel beyond the right edge.
            if (name == QStringLiteral("Frame1")) {
                // The frame is the one control allowed past the client area, by exactly one pixel,
                // and is exactly 2 pixels tall.
                QCOMPARE(control->geometry(), QRect(0, 0, client.width() + 1, 2));
                continue;
            }
            // Every other control must lie wholly inside the client area.
            QVERIFY2(client.contains(control->geometry()), qPrintable(name));
            for (const QWidget* other : controls) {
                // A label's box may reach over the border of the field below its caption.
                if (other == control || (qobject_cast<const QLabel*>(control) && isField(other)))
                    continue;
                // Together with the check above, label and field pairs are exempt from the overlap
                // rule in either order.
                if (qobject_cast<const QLabel*>(other) && isField(control))
                    continue;
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + QStringLiteral(" and ") + other->objectName()));
            }
            if (auto* label = qobject_cast<const QLabel*>(control)) {
                // The caption shows whole, and ends a few pixels before the next control on
                // its line, in whatever font the system gives.
                const QSize caption = label->sizeHint();
                QVERIFY2(label->width() >= caption.width() && label->height() >= caption.height(),
                         qPrintable(name));
                // next becomes the x of the nearest control to the label's right whose box shares
                // the caption's height; with none it stays the client width. E.g. a label at x 8
                // whose caption is 60 wide needs next to be at least 72.
                int next = client.width();
                for (const QWidget* other : controls)
                    if (other->x() > label->x() && other->y() < label->y() + caption.height() &&
                        other->geometry().bottom() >= label->y())
                        next = std::min(next, other->x());
                QVERIFY2(label->x() + caption.width() + 4 <= next, qPrintable(name));
            } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
                const QFontMetrics metrics = button->fontMetrics();
                QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width(),
                         qPrintable(name));
                // A button with an icon needs height for a text line and the icon stacked; buttons
                // without one pass this check.
                QVERIFY2(metrics.height() + button->iconSize().height() <= button->height() ||
                             button->icon().isNull(),
                         qPrintable(name));
                // Every button must be at least one text line tall.
                QVERIFY2(metrics.height() <= button->height(), qPrintable(name));
            } else {
                // Fields and the check-free controls must be at least one text line tall.
                QVERIFY2(control->fontMetrics().height() <= control->height(), qPrintable(name));
            }
        }
    }

    void window() {
        RecordedForm recorded;
        Form1& form = recorded.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("fpk音声WAV取り出しツール"));
        QCOMPARE(form.centralWidget()->size(), QSize(279, 124));
        // A minimum equal to the maximum makes the window impossible to resize.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.windowIcon().isNull());
        QVERIFY(!control<QToolButton>(form, "Command1")->icon().isNull());
        // The offscreen screen is 800 × 800 and its frames are 2 pixels wide; the menu bar's and
        // the status line's heights depend on the font.
        const int outerHeight = 124 + form.menuBar()->height() + form.statusBar()->height() + 4;
        QCOMPARE(form.frameGeometry(), QRect(258, (800 - outerHeight) / 2, 283, outerHeight));

        QCOMPARE(control<QMenu>(form, "mnuFile")->title(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(control<QAction>(form, "mnuEnd")->text(), QStringLiteral("終了(&X)"));
        QCOMPARE(control<QMenu>(form, "mnuHelp")->title(), QStringLiteral("ヘルプ(&H)"));
        QCOMPARE(control<QAction>(form, "mnuVer")->text(), QStringLiteral("バージョン情報(&A)..."));
        // Each item of each menu, separators aside, must carry an & mnemonic.
        for (const QMenu* menu : form.menuBar()->findChildren<QMenu*>())
            for (const QAction* item : menu->actions())
                QVERIFY2(item->isSeparator() || !QKeySequence::mnemonic(item->text()).isEmpty(),
                         qPrintable(item->text()));

        // Walks the focus chain once round from Text1, keeping only widgets that take Tab focus.
        QStringList tabOrder;
        QWidget* next = control<QLineEdit>(form, "Text1");
        do {
            if (next->focusPolicy() & Qt::TabFocus)
                tabOrder << next->objectName();
            next = next->nextInFocusChain();
        } while (next != control<QLineEdit>(form, "Text1"));
        QCOMPARE(tabOrder, QStringList({"Text1", "Command3", "Text2", "Command2", "Check1", "Text3",
                                        "Command1"}));
        // Text1 holds the focus once the window is shown.
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Text1"));

        // No default and no cancel button: Enter and Esc press nothing.
        ScriptedDialogs dialogs;
        // Text1 is empty, so a press of Command1 would raise the no-path message; an empty message
        // list shows Return pressed nothing, and the window still being visible shows Escape
        // closed nothing.
        QTest::keyClick(control<QLineEdit>(form, "Text1"), Qt::Key_Return);
        QTest::keyClick(control<QLineEdit>(form, "Text1"), Qt::Key_Escape);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(form.isVisible());
    }

    void load() {
        // Text1 receives the argument string raw, with its quotes and spaces; nothing parses or
        // trims it.
        const QString arguments = QStringLiteral(" \"D:\\my packs\\a.fpk\"  b ");
        RecordedForm recorded(arguments);
        Form1& form = recorded.form;
        auto* text3 = control<QLineEdit>(form, "Text3");
        auto* check1 = control<QCheckBox>(form, "Check1");
        QCOMPARE(control<QLineEdit>(form, "Text1")->text(), arguments);
        // Text2 starts at whatever initialOutputFolder returns.
        QCOMPARE(control<QLineEdit>(form, "Text2")->text(), initialOutputFolder());
        QCOMPARE(text3->text(), QStringLiteral("0"));
        QVERIFY(!text3->isEnabled());
        QVERIFY(!check1->isChecked());

        // Check1 switches Text3 on and off; unchecking disables it again and leaves its "0"
        // unchanged.
        check1->click();
        QVERIFY(text3->isEnabled());
        check1->click();
        QVERIFY(!text3->isEnabled());
        QCOMPARE(text3->text(), QStringLiteral("0"));
    }

    void aClickReachesTheExtractCommand() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString pack = writeOneBytePack(dir);
        QVERIFY(!pack.isEmpty());
        RecordedForm recorded;
        Form1& form = recorded.form;
        control<QLineEdit>(form, "Text1")->setText(pack);
        // The trailing slash typed into Text2 is gone from the OutDir the run receives.
        control<QLineEdit>(form, "Text2")->setText(dir.path() + QStringLiteral("/"));
        control<QCheckBox>(form, "Check1")->setChecked(true);
        control<QLineEdit>(form, "Text3")->setText(QStringLiteral("12"));

        control<QToolButton>(form, "Command1")->click();

        // The confirmation is the only message, and the run still follows, so ScriptedDialogs lets
        // a confirmation pass.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Confirm);
        QCOMPARE(dialogs.messages[0].text, ConfirmMessage);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&form));
        QCOMPARE(recorded.runs.size(), 1u);
        QCOMPARE(QString::fromStdString(recorded.runs[0].src), pack);
        QCOMPARE(QString::fromStdString(recorded.runs[0].OutDir), dir.path());
        // Check1 is on, so Text3's 12 becomes the skip count.
        QCOMPARE(recorded.runs[0].nSkip, 12);
        // The progress window of a run started from the main window is owned by the form itself.
        QCOMPARE(recorded.owners[0], static_cast<QWidget*>(&form));
    }

    void theStatusLineSaysHowTheLastRunEnded() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString pack = writeOneBytePack(dir);
        RecordedForm recorded(pack);
        Form1& form = recorded.form;
        auto* status = control<QLabel>(form, "StatusLine");
        QCOMPARE(status->text(), QString());
        const QSize before = form.size();
        control<QLineEdit>(form, "Text2")->setText(dir.path());

        // Counts are written with thousands separators, so 1204 shows as 1,204.
        recorded.summary = {RunOutcome::Aborted, 1204, 0, 1204, 0, ""};
        control<QToolButton>(form, "Command1")->click();
        QCOMPARE(status->text(), QStringLiteral("中断しました: 1,204 個目まで書き出しました"));
        // Showing a status never changes the window's size, and the status bar stays below the
        // client area.
        QCOMPARE(form.size(), before);
        QVERIFY(status->isVisible());
        QVERIFY(form.statusBar()->geometry().top() > form.centralWidget()->geometry().bottom());
        // A summary raises no message box.
        QCOMPARE(dialogs.messages.size(), 1); // the confirmation alone

        // The longest status wraps to its second line, within the window's width.
        recorded.summary = {RunOutcome::Finished, 1234567, 7654321, 1, 0, ""};
        control<QToolButton>(form, "Command1")->click();
        QCOMPARE(form.size(), before);
        QVERIFY(status->wordWrap());
        // Broken between phrases, where the window's width would otherwise break a word.
        QVERIFY(status->text().contains(QStringLiteral("書き出しました\n（7,654,321 個は")));
        // The label is tall enough for two lines, and each line between explicit breaks fits its
        // contents width.
        QVERIFY(status->height() >= 2 * status->fontMetrics().lineSpacing());
        for (const QString& line : status->text().split(QLatin1Char('\n')))
            QVERIFY(status->fontMetrics().horizontalAdvance(line) <=
                    status->contentsRect().width());
        // Another pack: the status told of the last one.
        control<QLineEdit>(form, "Text1")->setText(pack + QStringLiteral("x"));
        QCOMPARE(status->text(), QString());
    }

    void aSecondStartsPackLandsInThePackBoxUnlessARunLasts() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString pack = writeOneBytePack(dir);
        RecordedForm recorded(pack);
        Form1& form = recorded.form;
        auto* text1 = control<QLineEdit>(form, "Text1");
        control<QLineEdit>(form, "Text2")->setText(dir.path());
        const QString handed = QStringLiteral("/home/ゆき/ボイス パック/第 1 章.fpk");
        // Minimised first so the test can see secondStart restore the window.
        form.showMinimized();

        // Outside a run, the handed path replaces Text1's text and the window is restored.
        form.secondStart(handed);
        QCOMPARE(text1->text(), handed);
        QVERIFY(!form.isMinimized());

        text1->setText(pack);
        // secondStart called from inside the run is not applied: Text1 keeps the pack that is
        // being extracted.
        recorded.duringRun = [&] { form.secondStart(handed); };
        control<QToolButton>(form, "Command1")->click();
        QCOMPARE(recorded.runs.size(), 1u);
        QCOMPARE(text1->text(), pack);
    }

    void longPathsStayWholeFromEverySource() {
        ScriptedDialogs dialogs;
        // 266 characters of deep Japanese folders, longer than a typed path used to be.
        QString path = QStringLiteral("/packs");
        // Each added segment is ten characters, so the loop stops at 266 and the pack name brings
        // the path to 272.
        while (path.size() < 260)
            path += QStringLiteral("/とても深いフォルダ");
        path += QStringLiteral("/a.fpk");
        QVERIFY(path.size() > 260);
        RecordedForm recorded(path);
        auto* text1 = control<QLineEdit>(recorded.form, "Text1");
        auto* text2 = control<QLineEdit>(recorded.form, "Text2");
        QCOMPARE(text1->text(), path);

        // Paths from the file dialog, the folder dialog and the clipboard must all arrive whole.
        dialogs.chosenFiles = {path + QStringLiteral("x")};
        control<QPushButton>(recorded.form, "Command3")->click();
        QCOMPARE(text1->text(), path + QStringLiteral("x"));
        dialogs.chosenFolders = {path + QStringLiteral("y")};
        control<QPushButton>(recorded.form, "Command2")->click();
        QCOMPARE(text2->text(), path + QStringLiteral("y"));

        QApplication::clipboard()->setText(path);
        text1->clear();
        text1->paste();
        QCOMPARE(text1->text(), path);
        // 32767 is QLineEdit's default maximum length, so neither field sets a lower limit.
        QCOMPARE(text1->maxLength(), 32767);
        QCOMPARE(text2->maxLength(), 32767);
    }

    void enterPressesTheFocusedButton() {
        ScriptedDialogs dialogs;
        RecordedForm recorded;
        // Return on a focused push button clicks it, adding exactly one dialog call each time.
        for (const char* name : {"Command3", "Command2"}) {
            auto* button = control<QPushButton>(recorded.form, name);
            button->setFocus();
            const qsizetype before = dialogs.openFiles.size() + dialogs.folders.size();
            QTest::keyClick(button, Qt::Key_Return);
            QCOMPARE(dialogs.openFiles.size() + dialogs.folders.size(), before + 1);
        }
        auto* command1 = control<QToolButton>(recorded.form, "Command1");
        command1->setFocus();
        // Enter on the focused tool button with Text1 empty raises the no-path message, which
        // shows it was pressed.
        QTest::keyClick(command1, Qt::Key_Enter);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, NoPathMessage);
    }

    void aFailedPackCheckGivesText1TheFocus() {
        ScriptedDialogs dialogs;
        RecordedForm recorded;
        Form1& form = recorded.form;
        // Focus starts in Text2, so finding it in Text1 afterwards is the failed check's doing.
        control<QLineEdit>(form, "Text2")->setFocus();

        control<QToolButton>(form, "Command1")->click();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
        QCOMPARE(dialogs.messages[0].text, NoPathMessage);
        QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(&form));
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "Text1"));
        QVERIFY(recorded.runs.empty());
        // A failed check leaves the form enabled and starts no run.
        QVERIFY(form.isEnabled());
    }

    void runDisablesThenRestores() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString pack = writeOneBytePack(dir);
        QVERIFY(!pack.isEmpty());
        bool enabledDuringRun = true;
        bool buttonEnabledDuringRun = true;
        bool closedDuringRun = true;
        // std::optional lets the run lambda capture form by reference before the form exists;
        // emplace then builds it with that lambda.
        std::optional<Form1> form;
        bool progressActive = false;
        form.emplace(pack, [&](const ExtractionRequest&, QWidget&) {
            enabledDuringRun = form->isEnabled();
            buttonEnabledDuringRun = control<QToolButton>(*form, "Command1")->isEnabled();
            // close() returning false records that the window refused to close while the run
            // lasted.
            closedDuringRun = form->close();
            // The progress window takes the front while the run lasts.
            QWidget progress;
            progress.show();
            progressActive = QTest::qWaitForWindowActive(&progress);
            return RunSummary{};
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        control<QLineEdit>(*form, "Text2")->setText(dir.path());

        control<QToolButton>(*form, "Command1")->click();

        QVERIFY(progressActive);
        QVERIFY(!enabledDuringRun);
        QVERIFY(!buttonEnabledDuringRun);
        QVERIFY(!closedDuringRun);
        QVERIFY(form->isEnabled());
        QVERIFY(control<QToolButton>(*form, "Command1")->isEnabled());
        // Activation arrives asynchronously, so QTRY_VERIFY keeps polling until it does or times
        // out.
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(control<QLineEdit>(*form, "Text1")->text(), pack);
        QCOMPARE(control<QLineEdit>(*form, "Text2")->text(), dir.path());
    }

    void drop_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Dropped files land in native separators, so on Windows the expected text has
        // backslashes.
        const QString a = QDir::toNativeSeparators(QStringLiteral("/packs/a.fpk"));
        const QUrl aUrl = QUrl::fromLocalFile(QStringLiteral("/packs/a.fpk"));
        const QUrl bUrl = QUrl::fromLocalFile(QStringLiteral("/packs/b.fpk"));
        QTest::newRow("one file") << "Text1" << QList<QUrl>{aUrl} << "" << a;
        // Several on the pack box are a batch; the folder field takes the first.
        QTest::newRow("several files") << "Text2" << QList<QUrl>{aUrl, bUrl} << "" << a;
        QTest::newRow("folder field") << "Text2" << QList<QUrl>{aUrl} << "" << a;
        // Spaces trailing the dropped file's path are trimmed.
        QTest::newRow("spaces trimmed")
            << "Text1" << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/packs/a.fpk  "))} << ""
            << a;
        // Plain text with no URLs is refused: the drag is not accepted and the field keeps
        // "before".
        QTest::newRow("plain text") << "Text1" << QList<QUrl>{} << "/packs/a.fpk"
                                    << "";
        // A URL that is not a local file is refused the same way.
        QTest::newRow("web link") << "Text2"
                                  << QList<QUrl>{QUrl(QStringLiteral("https://example.com/a.fpk"))}
                                  << ""
                                  << "";
    }
    void drop() {
        QFETCH(QString, field);
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        RecordedForm recorded;
        Form1& form = recorded.form;
        auto* target = control<QLineEdit>(form, qPrintable(field));
        target->setText(QStringLiteral("before"));
        control<QLineEdit>(form, "Text3")->setFocus();

        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        // Both events aim at the field's centre and are sent directly, without a real drag.
        const QPointF at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);

        // The drag is accepted exactly when a drop is expected to change the field.
        QCOMPARE(enter.isAccepted(), !expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(target->text(), QStringLiteral("before"));
            return;
        }
        QCOMPARE(target->text(), expected);
        // After a drop the caret sits at the end of the new text and the focus has moved from
        // Text3 to the target.
        QCOMPARE(target->cursorPosition(), static_cast<int>(expected.size()));
        QCOMPARE(QApplication::focusWidget(), target);
    }

    void skipCountTyping() {
        RecordedForm recorded;
        control<QCheckBox>(recorded.form, "Check1")->click();
        auto* text3 = control<QLineEdit>(recorded.form, "Text3");
        text3->clear();
        text3->setFocus();
        // Typed letters are refused, while '-' and '.' get through.
        QTest::keyClicks(text3, QStringLiteral("1a2Z-.b5"));
        QCOMPARE(text3->text(), QStringLiteral("12-."));

        // Full-width digits, typed as keys or committed by an input method, count as digits.
        text3->clear();
        // Full-width digits sent as unknown keys end up as ASCII digits.
        typeKeys(text3, QStringLiteral("１２"));
        QCOMPARE(text3->text(), QStringLiteral("12"));
        text3->clear();
        // A preedit string first, then a separate commit: only the committed full-width digits
        // reach the text, as ASCII.
        QInputMethodEvent composed(QStringLiteral("３４"), {});
        QApplication::sendEvent(text3, &composed);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("３４"));
        QApplication::sendEvent(text3, &committed);
        QCOMPARE(text3->text(), QStringLiteral("34"));
        // A full-width letter is neither converted nor refused.
        typeKeys(text3, QStringLiteral("ａ"));
        QCOMPARE(text3->text(), QStringLiteral("34ａ"));

        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QFile pack(dir.filePath(QStringLiteral("voice.fpk")));
        QVERIFY(pack.open(QIODevice::WriteOnly) && pack.write("x") == 1);
        pack.close();
        control<QLineEdit>(recorded.form, "Text1")->setText(pack.fileName());
        // Text3 is emptied and refilled with full-width digits while Check1 is still on from the
        // start of the test.
        text3->setText(QString());
        typeKeys(text3, QStringLiteral("１２"));
        control<QToolButton>(recorded.form, "Command1")->click();
        QCOMPARE(recorded.runs.size(), std::size_t{1});
        // The converted digits reach the run as a skip count of 12.
        QCOMPARE(recorded.runs[0].nSkip, 12);
    }

    void trimmedOnLostFocus() {
        RecordedForm recorded;
        auto* text1 = control<QLineEdit>(recorded.form, "Text1");
        auto* text2 = control<QLineEdit>(recorded.form, "Text2");
        text1->setText(QStringLiteral("  a b\t  "));
        text2->setText(QStringLiteral("　c　"));
        text1->setFocus();
        // Moving focus to Text2 makes Text1 lose it, which trims its spaces but keeps the tab.
        text2->setFocus();
        QCOMPARE(text1->text(), QStringLiteral("a b\t"));
        text1->setFocus();
        // Text2 keeps its ideographic spaces when it loses focus: only ASCII spaces are trimmed.
        QCOMPARE(text2->text(), QStringLiteral("　c　"));

        // A context menu, or another program taking the focus, is no leaving of the field: the
        // text and the caret stay.
        text1->setText(QStringLiteral(" d "));
        text1->setCursorPosition(1);
        // A focus loss for a popup, as when a context menu opens, must not trim.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(text1, &popup);
        QCOMPARE(text1->text(), QStringLiteral(" d "));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Another window taking activation trims nothing and leaves the caret at 1.
        QCOMPARE(text1->text(), QStringLiteral(" d "));
        QCOMPARE(text1->cursorPosition(), 1);
        recorded.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&recorded.form));
        // Tab is a real leaving of the field, so it moves focus to Command3 and trims the text.
        QTest::keyClick(text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(recorded.form, "Command3"));
        QCOMPARE(text1->text(), QStringLiteral("d"));
    }

    void openOutputFolder() {
        ScriptedDialogs dialogs;
        RecordedForm recorded;
        auto* item = control<QAction>(recorded.form, "mnuOpenOut");
        QCOMPARE(item->text(), QStringLiteral("出力先フォルダを開く(&O)"));
        // The open-output item comes first in the File menu.
        QCOMPARE(control<QMenu>(recorded.form, "mnuFile")->actions().value(0), item);

        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("出力"));
        control<QLineEdit>(recorded.form, "Text2")
            ->setText(QDir::toNativeSeparators(folder) + QStringLiteral(" "));
        QVERIFY(!item->isEnabled());
        QVERIFY(QDir().mkdir(folder));
        // Enabled once the folder exists, as the menu finds when it opens.
        emit control<QMenu>(recorded.form, "mnuFile")->aboutToShow();
        QVERIFY(item->isEnabled());
        item->trigger();
        // The trailing space is dropped and the folder is opened as a file URL, which
        // ScriptedDialogs records.
        QCOMPARE(dialogs.urls, QStringList{QUrl::fromLocalFile(folder).toString()});
    }

    void contentsWindowExtractsTheChosenEntries() {
        ScriptedDialogs dialogs;
        RecordedForm recorded;
        auto* item = control<QAction>(recorded.form, "mnuContents");
        QCOMPARE(item->text(), QStringLiteral("内容一覧(&L)..."));
        // With Text1 empty the contents item raises the no-path message instead of opening a
        // window.
        item->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, NoPathMessage);

        QTemporaryDir dir;
        const QString pack = dir.filePath(QStringLiteral("sounds.fpk"));
        test::PackBuilder builder;
        builder.add("a.wav", test::riffData(40, 1));
        builder.add("b.wav", test::riffData(40, 2));
        builder.writeTo(pack.toStdString());
        control<QLineEdit>(recorded.form, "Text1")->setText(pack);
        bool shown = false;
        // trigger blocks while the modal contents window runs, so this zero-delay timer fires
        // inside its loop and does the user's part.
        QTimer::singleShot(0, [&] {
            auto* contents = qobject_cast<frmContents*>(QApplication::activeModalWidget());
            QVERIFY(contents != nullptr);
            shown = true;
            // Selects the second row, the only entry to be extracted.
            contents->findChild<QTableView*>(QStringLiteral("lstEntries"))->selectRow(1);
            // Set before the click, so the form's status line reports this summary after the run.
            recorded.summary = {RunOutcome::Finished, 1, 0, 2, 0, ""};
            contents->findChild<QPushButton*>(QStringLiteral("cmdExtract"))->click();
            // The progress window belongs to the contents window, in front of it.
            QCOMPARE(recorded.owners.back(), static_cast<QWidget*>(contents));
            QVERIFY(contents->isEnabled());
            // Closing the window ends its modal loop, letting trigger return.
            contents->close();
        });
        item->trigger();

        QVERIFY(shown);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].text, ConfirmMessage);
        QCOMPARE(recorded.runs.size(), 1u);
        // Runs from the contents window carry no skip count, and their entry choice picks the
        // second entry but not the first.
        QCOMPARE(recorded.runs[0].nSkip, 0);
        QCOMPARE(control<QLabel>(recorded.form, "StatusLine")->text(),
                 QStringLiteral("完了: 1 個のファイルを書き出しました"));
        QVERIFY(!recorded.runs[0].entries.chooses(1, "a.wav"));
        QVERIFY(recorded.runs[0].entries.chooses(2, "b.wav"));
    }

    void menus() {
        RecordedForm recorded;
        bool aboutWasModal = false;
        // Fires inside the About box's modal loop and closes whichever modal is active, so trigger
        // returns even if it is not an About box.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            aboutWasModal = qobject_cast<frmAbout*>(modal) != nullptr;
            if (modal)
                modal->close();
        });
        control<QAction>(recorded.form, "mnuVer")->trigger();
        QVERIFY(aboutWasModal);

        // Triggered from inside the event loop; a result of 0 rather than the timeout's 1 shows
        // the End item quit the program.
        QTimer::singleShot(0, control<QAction>(recorded.form, "mnuEnd"), &QAction::trigger);
        QCOMPARE(runUntilQuit(), 0);
        QVERIFY(!recorded.form.isVisible());
    }

    void closeBoxEndsTheProgram() {
        RecordedForm recorded;
        // Closing the main window alone must end the program with 0 and hide it.
        QTimer::singleShot(0, &recorded.form, &QWidget::close);
        QCOMPARE(runUntilQuit(), 0);
        QVERIFY(!recorded.form.isVisible());
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
