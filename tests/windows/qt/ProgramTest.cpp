/*
 * End-to-end tests of the built program and its single-instance lock. Most tests start the program
 * (`ECHORIFT_PROGRAM`) as a child process with an offscreen display and a private temporary
 * folder. They know it is up once its lock file names its process id. Other tests call
 * `SingleInstance` in this process to check where the lock goes and when it may be taken, and they
 * drive the real message boxes behind `dialogs()`. A child is killed at the end of its test so
 * that it does not outlive the test.
 */
#include "Dialogs.h"
#include "JapaneseTranslation.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace echorift;

namespace {

/// The program started with `environment` and `arguments`, its output kept apart.
std::unique_ptr<QProcess> startProgram(const QProcessEnvironment& environment,
                                       const QStringList& arguments = {}) {
    // The process is returned still starting. Callers wait on it, and the pointer keeps it alive
    // while they do.
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    program->start(QStringLiteral(ECHORIFT_PROGRAM), arguments);
    return program;
}

/// An environment for the program without a display of its own, whose temporary folder is
/// `temporary` and which has no runtime folder.
QProcessEnvironment programEnvironment(const QTemporaryDir& temporary) {
    // The test starts from the system environment so the usual paths stay. `TMPDIR` moves the lock
    // into the test's own folder. Removing `XDG_RUNTIME_DIR` makes that folder the one used, and
    // the offscreen platform lets the program run without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

/// Where the program keeps its lock when the temporary folder is `temporary`.
QString lockPathIn(const QTemporaryDir& temporary) {
    // The path is `echorift-<uid>/echorift.lock` inside the temporary folder. For example, uid
    // 1000 gives `echorift-1000/echorift.lock`.
    return temporary.filePath(QStringLiteral("echorift-%1/echorift.lock").arg(::getuid()));
}

/// A lock file naming process `pid` that looks like another instance's.
void plantLock(const QString& path, qint64 pid) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has three lines: the process id, a fixed word, and this machine's host name.
    // `lockOwner` reads back only the first line.
    file.write(QByteArray::number(pid) + "\necho\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

/// The process id written into a lock file, or 0.
qint64 lockOwner(const QString& lockPath) {
    // A missing file, an unreadable file or a first line that is not a number all give 0. So the
    // `QTRY` waits below keep polling until the child has written its own id.
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

} // namespace

Q_DECLARE_METATYPE(echorift::MessageKind)

/// The program as a whole: its single instance, its start without a display, and the real
/// message boxes behind the dialogs seam.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The translation is what makes Qt's own Cancel button read
    // "キャンセル" in `messageBoxes`.
    void initTestCase() { QVERIFY(installJapaneseTranslation(*QCoreApplication::instance())); }

    void secondStartEndsSilently() {
        QTemporaryDir temporary;
        const QProcessEnvironment environment = programEnvironment(temporary);
        const QString lockPath = lockPathIn(temporary);

        const auto first = startProgram(environment);
        QVERIFY(first->waitForStarted());
        // The second start must wait until the first one holds the lock; otherwise both could race
        // for it. Each wait gives up after 20000 ms.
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
        third->kill();
        third->waitForFinished();
    }

    // `defaultLockPath` reads `TMPDIR` and `XDG_RUNTIME_DIR` from this process, so both are set
    // here. Both are restored before any comparison, because a failing `QCOMPARE` returns at once
    // and would leave them changed for later tests.
    void lockFolderOnlyTheUserCanWrite() {
        QTemporaryDir temporary;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const QString runtimeFolder = temporary.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(runtimeFolder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));

        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
        const QString inRuntime = SingleInstance::defaultLockPath();
        // A runtime folder that others may enter is not used; nor is a planted folder or link.
        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0755) == 0);
        const QString notOpen = SingleInstance::defaultLockPath();
        const QString own = lockPathIn(temporary);
        // The folder's mode is read before the folder is removed. This captures the mode that
        // `defaultLockPath` gave the fallback folder, which must be 0700.
        struct stat status {};
        const bool made =
            ::stat(QFile::encodeName(QFileInfo(own).path()).constData(), &status) == 0;
        QVERIFY(QDir(QFileInfo(own).path()).removeRecursively());
        // The fallback folder is replaced by a link to the runtime folder. A lock path reached
        // through such a link must be refused, which gives an empty path.
        QVERIFY(QFile::link(runtimeFolder, QFileInfo(own).path()));
        const QString linked = SingleInstance::defaultLockPath();

        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", tmp);
        QCOMPARE(inRuntime, QDir(runtimeFolder).filePath(QStringLiteral("echorift.lock")));
        QCOMPARE(notOpen, own);
        QVERIFY(made);
        QCOMPARE(status.st_mode & 0777, 0700u);
        QCOMPARE(linked, QString());
        // An instance with an empty path still acquires, so the program starts even when no lock
        // path is usable.
        SingleInstance none(linked);
        QVERIFY(none.acquire());
    }

    // A lock is planted naming process 1, which is running. First it is placed at the shared
    // temporary path, and then, only when running as root and so able to change owners, at the
    // user's own path given to another user id. Each time the program must still start and write
    // its own lock.
    void plantedLocksNeverKeepTheProgramFromStarting() {
        QTemporaryDir temporary;
        const QProcessEnvironment environment = programEnvironment(temporary);
        // Another user's lock in the shared temporary folder, naming a live process.
        const QString shared =
            temporary.filePath(QStringLiteral("echorift-%1.lock").arg(::getuid()));
        plantLock(shared, 1);
        const bool asRoot = ::getuid() == 0;
        if (asRoot)
            QVERIFY(::chown(QFile::encodeName(shared).constData(), 65534, 65534) == 0);

        const auto first = startProgram(environment);
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPathIn(temporary)), first->processId(), 20000);
        first->kill();
        QVERIFY(first->waitForFinished());

        // A lock in the user's own folder that the user does not own is not trusted either.
        if (!asRoot)
            QSKIP("Only root can give a file to another user.");
        plantLock(lockPathIn(temporary), 1);
        QVERIFY(::chown(QFile::encodeName(lockPathIn(temporary)).constData(), 65534, 65534) == 0);
        const auto second = startProgram(environment);
        QVERIFY(second->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPathIn(temporary)), second->processId(), 20000);
        second->kill();
        QVERIFY(second->waitForFinished());
    }

    // Options such as `-platform`, `-reverse` or `-style` would be taken by QApplication if passed
    // through. Honouring `-platform bogus` would stop the program from starting at all.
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
        // The program runs with its window (taken as a pack path, the text fails no start).
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lockPathIn(temporary)), program->processId(), 20000);
        QCOMPARE(program->state(), QProcess::Running);
        program->kill();
        program->waitForFinished();
    }

    // In-process checks: a lock already held refuses a second holder, while a lock path inside a
    // missing folder acquires, so a lock file that cannot be made does not block the start.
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

    void noDisplayExplainsWhatToDo() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // With no display variables, the program must end normally with a nonzero code and print
        // advice naming `xvfb-run` and `echorift-cli` to standard error. `QVERIFY2` shows that
        // text if the check fails.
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

    // Each row gives the message kind, the key pressed, the expected icon, the expected button
    // count, whether the answer is OK, and the detail text. An error shows one button. A
    // confirmation shows two, where Enter answers OK and Esc answers Cancel. A detail containing
    // markup must appear as plain text.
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
        // The timer fires inside the modal box's own event loop. It records what the box shows and
        // then presses the key, which closes the box and lets `showMessage` return.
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
            // `qt_msgbox_informativelabel` is the object name Qt gives the label that holds the
            // informative text. If no such label is found, the format stays `AutoText`.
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
        if (!detail.isEmpty())
            QCOMPARE(detailFormat, Qt::PlainText);
        // Qt's own buttons speak Japanese.
        if (shownButtons == 2)
            QVERIFY2(buttonTexts.contains(QStringLiteral("キャンセル")),
                     qPrintable(buttonTexts.join(',')));
    }
};

// `QTEST_MAIN` makes the QApplication that the message boxes and the translation need.
QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
