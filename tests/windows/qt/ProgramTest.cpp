#include "Dialogs.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace echorift;

namespace {

/// The program started with `environment`, its output kept apart.
std::unique_ptr<QProcess> startProgram(const QProcessEnvironment& environment) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    program->start(QStringLiteral(ECHORIFT_PROGRAM), {});
    return program;
}

/// The process id written into a lock file, or 0.
qint64 lockOwner(const QString& lockPath) {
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
    void secondStartEndsSilently() {
        QTemporaryDir temporary;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString lockPath =
            temporary.filePath(QFileInfo(SingleInstance::defaultLockPath()).fileName());

        const auto first = startProgram(environment);
        QVERIFY(first->waitForStarted());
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

    void messageBoxes_data() {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("ok");
        QTest::newRow("error, Enter")
            << MessageKind::Error << int(Qt::Key_Return) << QMessageBox::Critical << 1 << true;
        QTest::newRow("confirmation, Enter is OK")
            << MessageKind::Confirm << int(Qt::Key_Return) << QMessageBox::Warning << 2 << true;
        QTest::newRow("confirmation, Esc is Cancel")
            << MessageKind::Confirm << int(Qt::Key_Escape) << QMessageBox::Warning << 2 << false;
    }
    void messageBoxes() {
        QFETCH(MessageKind, kind);
        QFETCH(int, key);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(int, buttons);
        QFETCH(bool, ok);
        QString title;
        QString text;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        qsizetype shownButtons = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownButtons = box->buttons().size();
            QTest::keyClick(box, Qt::Key(key));
        });

        const MessageAnswer answer =
            dialogs().showMessage(nullptr, kind, QStringLiteral("一行目\r二行目"));

        QCOMPARE(title, QStringLiteral("Echorift"));
        QCOMPARE(text, QStringLiteral("一行目\n二行目"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, qsizetype(buttons));
        QCOMPARE(answer, ok ? MessageAnswer::Ok : MessageAnswer::Cancel);
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
