/*
 * Tests the About dialog with a ScriptedDialogs installed for each test function, so any dialog it
 * asks for is recorded and answered from the script instead of shown. Each test builds its own
 * frmAbout and checks one behaviour: the fixed size, texts, cursor and icon; that clicks on labels
 * or background close it; that the address label launches a mailto link before closing; which keys
 * close it; the vertical gradient over the client area; and that each showing centres it again.
 */
#include "ui/qt/frmAbout.h"
#include "ScriptedDialogs.h"
#include "Version.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <optional>

namespace echorift {
namespace {

// Finds a label by object name; callers use the result without a null check, so every name they
// pass must exist on the form.
QLabel* label(const frmAbout& about, const char* name) {
    return about.findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class FrmAboutTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh ScriptedDialogs per test function starts with empty records and scripts, and its
    // constructor installs it as the dialogs the form uses.
    void init() { m_dialogs.emplace(); }
    void cleanup() {
        // The About window asks for nothing but the mail launch.
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(m_dialogs->openFiles.isEmpty());
        QVERIFY(m_dialogs->folders.isEmpty());
        // Resetting runs the destructor, which uninstalls the dialogs with setDialogs(nullptr), so
        // no later test sees this one's records.
        m_dialogs.reset();
    }

    void layoutAndResources() {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(about.size(), QSize(233, 152));
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(label(about, "Label1_0")->text(), QStringLiteral("fpk音声WAV取り出しソフト"));
        QCOMPARE(label(about, "Label1_1")->text(), QString::fromUtf16(VersionLine));
        QCOMPARE(label(about, "Label1_3")->text(), QStringLiteral("作者へのメール"));
        for (const char* name : {"Label1_0", "Label1_1", "Label1_2", "Label1_3", "lblID"}) {
            const QLabel* line = label(about, name);
            const QRect box = line->geometry();
            // A label spanning left..right inclusive is centred exactly when left + right + 1
            // equals the dialog width; e.g. in the 233-pixel dialog a label from 10 to 222 gives
            // 10 + 222 + 1 = 233, leaving ten pixels each side.
            QVERIFY2(box.left() + box.right() + 1 == about.width(), name); // centred
            // The text must fit its label's width in the label's own font, so nothing is clipped.
            QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= box.width(), name);
        }

        const QLabel* address = label(about, "lblID");
        QVERIFY(address->font().underline());
        // The shown address must be bare lowercase characters with no scheme, name or spaces; the
        // mail test adds the scheme itself.
        static const QRegularExpression plainAddress(
            QStringLiteral(R"(^[a-z0-9.]+@example\.(com|jp|org|net)$)"));
        QVERIFY2(plainAddress.match(address->text()).hasMatch(), qPrintable(address->text()));

        // The address shows a 32×32 bitmap cursor whose hot spot is at (13, 9) rather than a
        // standard cursor shape.
        QCOMPARE(address->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(address->cursor().hotSpot(), QPoint(13, 9));
        QCOMPARE(address->cursor().pixmap().size(), QSize(32, 32));
        const QList<QSize> iconSizes = about.windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    }

    // One row per label Label1_0 to Label1_3, clicked at its centre, and three rows with an empty
    // target that click the dialog itself; (231, 150) is two pixels in from the bottom-right
    // corner of the 233×152 client area.
    void clickCloses_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("position");
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("Label1_%1").arg(i);
            QTest::newRow(qPrintable(name)) << name << QPoint();
        }
        QTest::newRow("gradient top left") << QString() << QPoint(1, 1);
        QTest::newRow("gradient beside a label") << QString() << QPoint(3, 70);
        QTest::newRow("gradient bottom right") << QString() << QPoint(231, 150);
    }
    void clickCloses() {
        QFETCH(QString, target);
        QFETCH(QPoint, position);
        frmAbout about;
        about.show();
        // An empty target sends the click to the dialog, so it lands on the painted gradient
        // rather than a label.
        QWidget* widget = target.isEmpty() ? &about : about.findChild<QWidget*>(target);
        QVERIFY(widget != nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {},
                          position.isNull() ? widget->rect().center() : position);
        QVERIFY(!about.isVisible());
        // Only the address label may launch anything; a plain click must not.
        QVERIFY(m_dialogs->urls.isEmpty());
    }

    void mailLinkLaunchesThenCloses_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("address as shown") << QString();
        // The second row puts spaces around and inside the address to check that openUrl gets the
        // label text exactly, untrimmed.
        QTest::newRow("text handed on untrimmed") << QStringLiteral(" a b@example.jp ");
    }
    void mailLinkLaunchesThenCloses() {
        QFETCH(QString, text);
        frmAbout about;
        QLabel* address = label(about, "lblID");
        if (!text.isEmpty()) {
            address->setText(text);
        }
        QStringList launchedBeforeClosing;
        // finished fires as the dialog closes, so copying the launched URLs at that moment proves
        // the launch came before the close.
        connect(&about, &QDialog::finished, this, [&] { launchedBeforeClosing = m_dialogs->urls; });
        about.show();
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(launchedBeforeClosing, QStringList{QStringLiteral("mailto:") + address->text()});
        QCOMPARE(m_dialogs->urls, launchedBeforeClosing);
        QVERIFY(!about.isVisible());
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("A") << int(Qt::Key_A) << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        frmAbout about;
        about.show();
        // The key is kept as int in the data table and cast back to Qt::Key for the click.
        QTest::keyClick(&about, static_cast<Qt::Key>(key));
        QCOMPARE(about.isVisible(), !closes);
    }

    void gradientCoversClientArea() {
        frmAbout about;
        about.show();
        // grab renders only the client area, which is why the image is exactly the fixed 233×152
        // size.
        const QImage shot = about.grab().toImage();
        QCOMPARE(shot.size(), QSize(233, 152));
        const int bottom = shot.height() - 1;
        for (int x = 0; x < shot.width(); ++x) {
            QCOMPARE(shot.pixelColor(x, 0), QColor(0, 0, 0));
            QCOMPARE(shot.pixelColor(x, bottom), QColor(0, 0, 255));
        }
        // Both edge columns lie outside every label.
        for (const int x : {0, shot.width() - 1}) {
            for (int y = 1; y <= bottom; ++y) {
                const QColor above = shot.pixelColor(x, y - 1);
                const QColor here = shot.pixelColor(x, y);
                // Down each edge column red and green stay 0 and blue rises strictly on every row,
                // so the 152 rows step from black to full blue without a repeated shade.
                QVERIFY2(here.red() == 0 && here.green() == 0 && here.blue() > above.blue(),
                         qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    // Moving the window to the origin between showings means a position kept from the first
    // showing would fail the second check.
    void centresOnEachShowing() {
        frmAbout about;
        for (int showing = 0; showing < 2; ++showing) {
            about.show();
            // The offscreen screen is 800 × 800 and its frames are 2 pixels wide.
            QCOMPARE(about.frameGeometry(), QRect(281, 322, 237, 156));
            about.hide();
            about.move(0, 0);
        }
    }

private:
    // Held in an optional so init and cleanup decide exactly when the dialogs are installed and
    // uninstalled; ScriptedDialogs cannot be copied or assigned.
    std::optional<test::ScriptedDialogs> m_dialogs;
};

} // namespace echorift

QTEST_MAIN(echorift::FrmAboutTest)
#include "frmAboutTest.moc"
