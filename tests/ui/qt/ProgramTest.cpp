/*
 * Tests the program as a whole. Most tests start the built executable as a child process with its
 * own temporary folder and an offscreen platform, then watch the lock file the running program
 * writes under that folder, its exit status and its output. Other tests drive SingleInstance,
 * Module1::runCatchingEverything and the real message boxes behind dialogs() in this process. The
 * lock path is derived from TMPDIR and the user id, so lockPathIn must match the program's own
 * layout. Child processes that keep running are killed and waited for before each test ends.
 */
#include "ScriptedDialogs.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/JapaneseTranslation.h"
#include "ui/qt/Module1.h"
#include "ui/qt/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace echorift;

namespace {

/// The program started with `environment` and `arguments`, its output kept apart.
std::unique_ptr<QProcess> startProgram(const QProcessEnvironment& environment,
                                       const QStringList& arguments = {}) {
    // start() returns at once; callers wait for the start or the finish themselves. QProcess's
    // default separate channels let stdout and stderr be checked apart.
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    // ECHORIFT_PROGRAM is the path of the built program, fixed when the test is compiled.
    program->start(QStringLiteral(ECHORIFT_PROGRAM), arguments);
    return program;
}

/// An environment for the program without a display of its own, whose temporary folder is
/// `temporary` and which has no runtime folder.
QProcessEnvironment programEnvironment(const QTemporaryDir& temporary) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each test gets its own temporary folder, so its lock never meets another test's or a running
    // user instance.
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // With no runtime folder, the program keeps its lock under TMPDIR, where lockPathIn looks.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // The offscreen platform lets the program show its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

/// Where the program keeps its lock when the temporary folder is `temporary`.
QString lockPathIn(const QTemporaryDir& temporary) {
    // For user id 1000 this is <temporary>/echorift-1000/echorift.lock.
    return temporary.filePath(QStringLiteral("echorift-%1/echorift.lock").arg(::getuid()));
}

/// A lock file naming process `pid` that looks like another instance's.
void plantLock(const QString& path, qint64 pid) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes the pid, a line "echo" and this host's name, one per line; lockOwner reads back only
    // the first line.
    file.write(QByteArray::number(pid) + "\necho\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

/// The process id written into a lock file, or 0.
qint64 lockOwner(const QString& lockPath) {
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // toLongLong yields 0 for a non-numeric line, so an empty or garbled lock also reads as 0.
    return file.readLine().trimmed().toLongLong();
}

} // namespace

// Registers MessageKind so it can be a column in messageBoxes' data table and be read with QFETCH.
Q_DECLARE_METATYPE(echorift::MessageKind)

/// The program as a whole: its single instance, its start without a display, and the real
/// message boxes behind the dialogs seam.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once for all tests, so Qt's own button texts come out in Japanese, as messageBoxes
    // checks.
    void initTestCase() { QVERIFY(installJapaneseTranslation(*QCoreApplication::instance())); }

    // A second start while the first runs ends at once with status 0 and no output, leaving the
    // first running and still named in the lock. After the first is killed, a third start takes
    // the lock over.
    void secondStartEndsSilently() {
        QTemporaryDir temporary;
        const QProcessEnvironment environment = programEnvironment(temporary);
        const QString lockPath = lockPathIn(temporary);

        const auto first = startProgram(environment);
        QVERIFY(first->waitForStarted());
        // Polls for up to 20 seconds until the first instance has written its pid, so the second
        // starts only once the lock is held.
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPath), first->processId(), 20000);

        const auto second = startProgram(environment);
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(second->readAllStandardOutput(), QByteArray());
        QCOMPARE(second->readAllStandardError(), QByteArray());
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(lockOwner(lockPath), first->processId());

        // A crashed instance leaves its lock file behind; the next start takes it over.
        first->kill();
        QVERIFY(first->waitForFinished());
        QVERIFY(QFile::exists(lockPath));
        const auto third = startProgram(environment);
        QVERIFY(third->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPath), third->processId(), 20000);
        QCOMPARE(third->state(), QProcess::Running);
        // The third instance is killed and waited for, so no child outlives the test.
        third->kill();
        third->waitForFinished();
    }

    // This test process holds the lock and listens itself, so whatever a second start hands over
    // arrives here.
    void secondStartWithAPackHandsItToTheFirst() {
        QTemporaryDir temporary;
        const QString lockPath = lockPathIn(temporary);
        // The lock's folder is made first, with the same 0700 mode the program gives its own lock
        // folder in lockFolderOnlyTheUserCanWrite.
        QVERIFY(::mkdir(QFile::encodeName(QFileInfo(lockPath).path()).constData(), 0700) == 0);
        SingleInstance first(lockPath);
        QVERIFY(first.acquire());
        QStringList received;
        // The listener is called with each text a later start hands over.
        QVERIFY(first.listen([&](const QString& arguments) { received.append(arguments); }));

        // As the desktop entry starts it on a double-click: the path as one argument.
        const QString pack = temporary.filePath(QStringLiteral("ボイス パック/第 1 章.fpk"));
        const auto second = startProgram(programEnvironment(temporary), {pack});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 0);
        // QTRY_COMPARE pumps events until the handed-over path has reached the listener.
        QTRY_COMPARE(received, QStringList{pack});

        // Without a pack the second start hands nothing over.
        const auto bare = startProgram(programEnvironment(temporary));
        QVERIFY(bare->waitForFinished(20000));
        QCOMPARE(bare->exitCode(), 0);
        // Events are pumped so that anything the bare start might have sent would reach the
        // listener before the check.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(received, QStringList{pack});
    }

    // Sets this process's TMPDIR and XDG_RUNTIME_DIR and asks defaultLockPath under three
    // conditions. Both variables are restored before the comparisons, so a failing comparison,
    // which returns from the slot, cannot leave them changed.
    void lockFolderOnlyTheUserCanWrite() {
        QTemporaryDir temporary;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const QString runtimeFolder = temporary.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(runtimeFolder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));

        // A 0700 runtime folder is accepted, and the lock goes into it.
        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
        const QString inRuntime = SingleInstance::defaultLockPath();
        // A runtime folder that others may enter is not used; nor is a planted folder or link.
        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0755) == 0);
        const QString notOpen = SingleInstance::defaultLockPath();
        const QString own = lockPathIn(temporary);
        // The fallback folder's mode is read here, before the folder is replaced below.
        struct stat status {};
        const bool made =
            ::stat(QFile::encodeName(QFileInfo(own).path()).constData(), &status) == 0;
        // The fallback folder is swapped for a symbolic link to the runtime folder;
        // defaultLockPath must then give an empty path.
        QVERIFY(QDir(QFileInfo(own).path()).removeRecursively());
        QVERIFY(QFile::link(runtimeFolder, QFileInfo(own).path()));
        const QString linked = SingleInstance::defaultLockPath();

        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", tmp);
        QCOMPARE(inRuntime, QDir(runtimeFolder).filePath(QStringLiteral("echorift.lock")));
        QCOMPARE(notOpen, own);
        QVERIFY(made);
        QCOMPARE(status.st_mode & 0777, 0700u);
        QCOMPARE(linked, QString());
        // With an empty path, acquire still succeeds, so the program starts without a lock.
        SingleInstance none(linked);
        QVERIFY(none.acquire());
    }

    // Runs only as root: root plants lock files, and setpriv runs the program as the uid in `user`
    // with no extra groups, so it can neither remove nor overwrite them.
    void plantedLocksNeverKeepTheProgramFromStarting() {
        // Root plants the files; the program runs as another user, who cannot remove them.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (::getuid() != 0 || setpriv.isEmpty())
            QSKIP("Needs root and setpriv to act as two users.");
        constexpr uid_t user = 65534;
        QTemporaryDir temporary;
        // 0755 lets the other user pass through the temporary folder.
        QVERIFY(::chmod(QFile::encodeName(temporary.path()).constData(), 0755) == 0);
        // A shared temporary folder, as /tmp is.
        const QString shared = temporary.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(shared));
        // 01777 is world-writable with the sticky bit, so the user can make files there but not
        // remove root's.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), shared);
        environment.insert(QStringLiteral("HOME"), shared);
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const auto startAsUser = [&] {
            auto program = std::make_unique<QProcess>();
            program->setProcessEnvironment(environment);
            program->start(setpriv,
                           {QStringLiteral("--reuid=%1").arg(user),
                            QStringLiteral("--regid=%1").arg(user),
                            QStringLiteral("--clear-groups"), QStringLiteral(ECHORIFT_PROGRAM)});
            return program;
        };
        const QString ownLock =
            QDir(shared).filePath(QStringLiteral("echorift-%1/echorift.lock").arg(user));

        // Another user's lock, naming a dead process, under the name the user's lock once had.
        plantLock(QDir(shared).filePath(QStringLiteral("echorift-%1.lock").arg(user)), 999999999);
        const auto first = startAsUser();
        QVERIFY(first->waitForStarted());
        const qint64 firstId = first->processId();
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(ownLock), firstId, 20000);
        QCOMPARE(first->state(), QProcess::Running);
        first->kill();
        QVERIFY(first->waitForFinished());

        // A lock in the user's own folder that the user does not own is never trusted, even one
        // naming a live process.
        QFile::remove(ownLock);
        plantLock(ownLock, 1);
        const auto second = startAsUser();
        QVERIFY(second->waitForStarted());
        const qint64 secondId = second->processId();
        // The second start still writes its own pid, so the planted lock did not keep it out.
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(ownLock), secondId, 20000);
        QCOMPARE(second->state(), QProcess::Running);
        second->kill();
        QVERIFY(second->waitForFinished());
    }

    // Each row holds options that QApplication would otherwise read as its own; the program must
    // treat them as plain arguments.
    void argumentsAreNeverToolkitOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-platform") << QStringList{"-platform", "bogus"};
        QTest::newRow("-reverse") << QStringList{"-reverse"};
        QTest::newRow("-style") << QStringList{"-style=bogus", "-qwindowgeometry", "1x1"};
    }
    void argumentsAreNeverToolkitOptions() {
        QFETCH(QStringList, arguments);
        QTemporaryDir temporary;
        const auto program = startProgram(programEnvironment(temporary), arguments);
        QVERIFY(program->waitForStarted());
        const qint64 id = program->processId();
        // The program runs with its window (taken as a pack path, the text fails no start).
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPathIn(temporary)), id, 20000);
        // Qt would end at once on an option it cannot follow, such as a bogus platform.
        QVERIFY(!program->waitForFinished(2000));
        QCOMPARE(program->state(), QProcess::Running);
        program->kill();
        program->waitForFinished();
    }

    // Two SingleInstance objects on one path in this process: the second cannot acquire. A path in
    // a folder that does not exist still lets acquire succeed.
    void lockHeldOrUnwritable() {
        QTemporaryDir temporary;
        SingleInstance first(temporary.filePath(QStringLiteral("echorift.lock")));
        QVERIFY(first.acquire());
        SingleInstance second(temporary.filePath(QStringLiteral("echorift.lock")));
        QVERIFY(!second.acquire());
        // A lock file that cannot be made lets the program start rather than never.
        SingleInstance unwritable(temporary.filePath(QStringLiteral("missing/echorift.lock")));
        QVERIFY(unwritable.acquire());
    }

    // Without any display variables, the program must end with a nonzero status and say on stderr
    // how to run it, naming xvfb-run and echorift-cli.
    void noDisplayExplainsWhatToDo() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        const auto program = startProgram(environment);
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QVERIFY(program->exitCode() != 0);
        const QByteArray message = program->readAllStandardError();
        QVERIFY2(message.contains("xvfb-run") && message.contains("echorift-cli"),
                 message.constData());
#else
        QSKIP("Only X11 and Wayland systems can lack a display.");
#endif
    }

    // An ordinary return passes its status through with no message. A bad_alloc or another
    // exception ends with status 1 and one error message with no owner, whose text includes
    // what().
    void whatTheProgramThrowsIsShownAndEndsItWithStatus1() {
        struct Case {
            const char* what;
            std::function<int()> program;
            int status;
            QString message; ///< Empty: no message.
        };
        const Case cases[] = {
            {"an ordinary end", [] { return 3; }, 3, QString()},
            {"memory", []() -> int { throw std::bad_alloc(); }, 1,
             QStringLiteral("メモリが不足しています。")},
            {"an error", []() -> int { throw std::runtime_error("no window"); }, 1,
             QStringLiteral("予期しないエラーです: no window")},
        };
        for (const Case& c : cases) {
            // A fresh ScriptedDialogs per case, so each case's messages are counted from empty.
            test::ScriptedDialogs dialogs;
            QVERIFY2(Module1::runCatchingEverything(c.program) == c.status, c.what);
            if (c.message.isEmpty()) {
                QVERIFY2(dialogs.messages.isEmpty(), c.what);
                continue;
            }
            QVERIFY2(dialogs.messages.size() == 1, c.what);
            QCOMPARE(dialogs.messages[0].kind, MessageKind::Error);
            QCOMPARE(dialogs.messages[0].text, c.message);
            QCOMPARE(dialogs.messages[0].owner, static_cast<QWidget*>(nullptr));
        }
    }

    // Columns: the key pressed, the expected icon, the number of buttons, whether the answer is
    // OK, and the detail text.
    void messageBoxes_data() {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("detail");
        QTest::newRow("error, Enter") << MessageKind::Error << int(Qt::Key_Return)
                                      << QMessageBox::Critical << 1 << true << QString();
        QTest::newRow("error with its file")
            << MessageKind::Error << int(Qt::Key_Return) << QMessageBox::Critical << 1 << true
            << QStringLiteral("/out/<b>レ</b>.wav");
        QTest::newRow("confirmation, Enter is OK")
            << MessageKind::Confirm << int(Qt::Key_Return) << QMessageBox::Warning << 2 << true
            << QString();
        QTest::newRow("confirmation, Esc is Cancel")
            << MessageKind::Confirm << int(Qt::Key_Escape) << QMessageBox::Warning << 2 << false
            << QString();
    }
    void messageBoxes() {
        QFETCH(MessageKind, kind);
        QFETCH(int, key);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(int, buttons);
        QFETCH(bool, ok);
        QFETCH(QString, detail);
        QString title;
        QString text;
        QString shownDetail;
        Qt::TextFormat detailFormat = Qt::AutoText;
        QStringList buttonTexts;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        qsizetype shownButtons = 0;
        // Fires once showMessage's modal loop is running. Everything is read from the box before
        // the key press closes it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownButtons = box->buttons().size();
            for (QAbstractButton* button : box->buttons())
                buttonTexts << button->text();
            shownDetail = box->informativeText();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                detailFormat = label->textFormat();
            QTest::keyClick(box, Qt::Key(key));
        });

        const MessageAnswer answer =
            dialogs().showMessage(nullptr, kind, QStringLiteral("一行目\r二行目"), detail);

        QCOMPARE(title, QStringLiteral("Echorift"));
        QCOMPARE(text, QStringLiteral("一行目\n二行目"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, qsizetype(buttons));
        QCOMPARE(answer, ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
        QCOMPARE(shownDetail, detail);
        // The format is checked only when a detail was given; otherwise detailFormat keeps its
        // AutoText start value.
        if (!detail.isEmpty())
            QCOMPARE(detailFormat, Qt::PlainText);
        // Qt's own buttons speak Japanese.
        if (shownButtons == 2)
            QVERIFY2(buttonTexts.contains(QStringLiteral("キャンセル")),
                     qPrintable(buttonTexts.join(',')));
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
