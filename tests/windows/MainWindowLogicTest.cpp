/*
 * Data-driven tests of the main window's pure helpers: turning typed text into a skip count,
 * trimming spaces, normalising the output folder, centring a window on a screen, and cutting the
 * program name off a Windows command line. Each `_data` slot builds named rows, and the slot of
 * the same name fetches one row and compares the helper's result with it. Because
 * `QTEST_APPLESS_MAIN` is used, the helpers are run without any application object.
 */
#include "MainWindowLogic.h"
#include "ProcessInfo.h"

#include <QTest>

#include <optional>

using namespace echorift;

// These declarations let `addColumn` and `QFETCH` carry `std::optional<std::int16_t>` and
// `SeparatorRules`, which Qt does not know by itself.
Q_DECLARE_METATYPE(std::optional<std::int16_t>)
Q_DECLARE_METATYPE(echorift::SeparatorRules)

/// The plain rules behind the main window's fields and the windows' placement.
class MainWindowLogicTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix these rules. Only ASCII spaces around the text are allowed, and a leading sign
    // is taken. A decimal is rounded half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The
    // rounded value must fit in 16 bits. Any other text gives no value.
    void skipCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int16_t>>("expected");
        const std::optional<std::int16_t> none;
        QTest::newRow("plain") << "12" << std::optional<std::int16_t>(12);
        QTest::newRow("spaces around") << "  12 " << std::optional<std::int16_t>(12);
        QTest::newRow("negative") << "-3" << std::optional<std::int16_t>(-3);
        QTest::newRow("plus sign") << "+7" << std::optional<std::int16_t>(7);
        QTest::newRow("half to even, down") << "2.5" << std::optional<std::int16_t>(2);
        QTest::newRow("half to even, up") << "3.5" << std::optional<std::int16_t>(4);
        QTest::newRow("above half") << "2.51" << std::optional<std::int16_t>(3);
        QTest::newRow("below half") << "2.49" << std::optional<std::int16_t>(2);
        QTest::newRow("negative half") << "-2.5" << std::optional<std::int16_t>(-2);
        QTest::newRow("fraction only") << ".5" << std::optional<std::int16_t>(0);
        QTest::newRow("trailing point") << "5." << std::optional<std::int16_t>(5);
        QTest::newRow("lowest") << "-32768" << std::optional<std::int16_t>(-32768);
        QTest::newRow("highest") << "32767" << std::optional<std::int16_t>(32767);
        // 32767 is odd, so half to even rounds 32767.5 up to 32768, which is one past the highest
        // 16-bit value.
        QTest::newRow("rounded past highest") << "32767.5" << none;
        QTest::newRow("above range") << "32768" << none;
        QTest::newRow("below range") << "-32769" << none;
        // A number far too large for any integer type must give no value rather than wrap around.
        QTest::newRow("long pasted number") << "99999999999999999999" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("sign only") << "-" << none;
        QTest::newRow("point only") << "." << none;
        QTest::newRow("space inside") << "1 2" << none;
        QTest::newRow("sign after space inside") << "- 3" << none;
        // Tabs are not trimmed, so a leading tab makes the text invalid rather than being ignored.
        QTest::newRow("tab around") << "\t12" << none;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << none;
        QTest::newRow("exponent") << "1e3" << none;
    }
    void skipCount() {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int16_t>, expected);
        QCOMPARE(skipCountFromText(text), expected);
    }

    // Only U+0020 is trimmed, at both ends. Tabs and ideographic spaces are kept, and text that is
    // all spaces becomes empty.
    void trimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both ends") << "  a b  "
                                   << "a b";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("tabs stay") << "\t a \t"
                                   << "\t a \t";
        QTest::newRow("ideographic spaces stay")
            << QStringLiteral("　a　") << QStringLiteral("　a　");
        QTest::newRow("nothing to trim") << "a"
                                         << "a";
    }
    void trimming() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(trimSpaces(text), expected);
    }

    // The text is trimmed first, and empty or blank text falls back to the program's own folder,
    // which is normalised in the same way. At most one trailing separator is dropped. Windows
    // rules drop only a backslash, while POSIX rules drop a slash or a backslash. So "D:\" becomes
    // "D:" and "/" becomes empty.
    void outputFolder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<SeparatorRules>("rules");
        QTest::addColumn<QString>("expected");
        const auto windows = SeparatorRules::Windows;
        const auto posix = SeparatorRules::Posix;
        const QString tools = QStringLiteral("C:\\Tools");
        QTest::newRow("trailing backslash") << "D:\\out\\" << tools << windows << "D:\\out";
        QTest::newRow("second backslash stays") << "D:\\out\\\\" << tools << windows << "D:\\out\\";
        QTest::newRow("drive root") << "D:\\" << tools << windows << "D:";
        QTest::newRow("slash stays on Windows") << "D:/out/" << tools << windows << "D:/out/";
        QTest::newRow("trimmed first") << "  D:\\out\\  " << tools << windows << "D:\\out";
        QTest::newRow("empty gives own folder") << "" << tools << windows << "C:\\Tools";
        QTest::newRow("spaces give own folder") << "   " << tools << windows << "C:\\Tools";
        QTest::newRow("own folder a drive root") << ""
                                                 << "D:\\" << windows << "D:";
        QTest::newRow("trailing slash") << "/out/"
                                        << "/opt" << posix << "/out";
        QTest::newRow("second slash stays") << "/out//"
                                            << "/opt" << posix << "/out/";
        QTest::newRow("root") << "/"
                              << "/opt" << posix << "";
        QTest::newRow("backslash on POSIX") << "/out\\"
                                            << "/opt" << posix << "/out";
        QTest::newRow("no separator") << "/out"
                                      << "/opt" << posix << "/out";
        QTest::newRow("own folder on POSIX") << " "
                                             << "/opt" << posix << "/opt";
    }
    void outputFolder() {
        QFETCH(QString, text);
        QFETCH(QString, ownFolder);
        QFETCH(SeparatorRules, rules);
        QFETCH(QString, expected);
        QCOMPARE(normaliseOutputFolder(text, ownFolder, rules), expected);
    }

    // The top-left corner is the screen's corner plus half the size difference, rounded down. For
    // example, (1024 − 294) / 2 = 365 and (768 − 125) / 2 = 321.5, which gives 321. For a window
    // larger than the screen, (100 − 201) / 2 = −50.5 gives −51, so the result is a floor and not
    // a truncation toward zero.
    void centring_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("1024 x 768")
            << QRect(0, 0, 1024, 768) << QSize(294, 125) << QPoint(365, 321);
        QTest::newRow("half pixel dropped")
            << QRect(0, 0, 1024, 768) << QSize(293, 124) << QPoint(365, 322);
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 1024) << QSize(280, 24) << QPoint(2420, 500);
        QTest::newRow("larger than the screen")
            << QRect(0, 0, 100, 100) << QSize(201, 100) << QPoint(-51, 0);
    }
    void centring() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        QCOMPARE(centredTopLeft(screen, outer), expected);
    }

    // The program name is skipped, whether quoted or not, and so are the spaces or tab after it.
    // The rest is kept exactly, including quotes and trailing spaces. An unclosed quote around the
    // program name leaves no arguments.
    void windowsArguments_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "echorift.exe D:\\a.fpk"
                               << "D:\\a.fpk";
        QTest::newRow("quotes stay") << "echorift \"D:\\my packs\\a.fpk\""
                                     << "\"D:\\my packs\\a.fpk\"";
        QTest::newRow("quoted program") << "\"C:\\Program Files\\echorift.exe\"  x y "
                                        << "x y ";
        QTest::newRow("tab after program") << "echorift\tx"
                                           << "x";
        QTest::newRow("no arguments") << "echorift"
                                      << "";
        QTest::newRow("unclosed quote") << "\"C:\\echorift x"
                                        << "";
    }
    void windowsArguments() {
        QFETCH(QString, commandLine);
        QFETCH(QString, expected);
        QCOMPARE(argumentTextOfCommandLine(commandLine), expected);
    }
};

// No QApplication is made, so every helper tested here must work without GUI objects.
QTEST_APPLESS_MAIN(MainWindowLogicTest)
#include "MainWindowLogicTest.moc"
