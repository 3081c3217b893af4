/*
 * Drives the main window's two Browse buttons against ScriptedDialogs, which answers each file or
 * folder dialog with a queued path and records what the form asked for. Each data-driven test
 * queues one answer, presets the field, clicks the button once, then checks the recorded request,
 * the field's new text and that no message box appeared. The file test checks the owner, title,
 * filters and initial directory of the request; the folder test checks the owner, title and how
 * the answer is trimmed. A last test checks FileTypeNames against a real temporary folder and pack
 * file.
 */
#include "ScriptedDialogs.h"
#include "ui/qt/FileTypeNames.h"
#include "ui/qt/Form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace echorift;
using echorift::test::ScriptedDialogs;

namespace {

// Holds a Form1 built with empty arguments and a run function that only returns an empty
// RunSummary, so no extraction can happen; controls are looked up by object name.
struct ChooserForm {
    Form1 form{QString(), [](const ExtractionRequest&, QWidget&) { return RunSummary{}; }};
    QLineEdit* field(const char* name) {
        // Yields null when no line edit has that name, and callers dereference the result
        // directly.
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    void click(const char* name) {
        // The button is dereferenced unchecked, so a wrong name crashes the test rather than
        // failing it.
        form.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
};

} // namespace

/// The two Browse buttons, answered through the dialogs seam.
class ChoosersTest : public QObject {
    Q_OBJECT

private slots:
    void packFile_data() {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("initialDirectory");
        QTest::addColumn<QString>("expected");
        // An empty field is expected to open the dialog in the current folder, in native
        // separators, so on Windows the slashes of the current path become backslashes.
        const QString current = QDir::toNativeSeparators(QDir::currentPath());
        QTest::newRow("empty field starts in the current folder")
            << ""
            << "/packs/a.fpk" << current << "/packs/a.fpk";
        // A field holding a file path is passed on unchanged as the initial directory; it is not
        // cut back to its folder.
        QTest::newRow("field text is the initial directory, a file's too") << "/packs/old.fpk"
                                                                           << "/packs/new.fpk"
                                                                           << "/packs/old.fpk"
                                                                           << "/packs/new.fpk";
        // The chosen file path is stored exactly as returned, with its leading and trailing
        // spaces, unlike the folder answers below.
        QTest::newRow("chosen path untrimmed") << "x"
                                               << " /packs/a b.fpk "
                                               << "x"
                                               << " /packs/a b.fpk ";
        // An empty answer stands for a cancelled dialog, which must leave the field's earlier text
        // alone.
        QTest::newRow("cancel keeps the field") << "/packs/old.fpk"
                                                << ""
                                                << "/packs/old.fpk"
                                                << "/packs/old.fpk";
    }
    void packFile() {
        QFETCH(QString, text1);
        QFETCH(QString, chosen);
        QFETCH(QString, initialDirectory);
        QFETCH(QString, expected);
        // Declared before chooser, so the form is destroyed first and never outlives the scripted
        // dialogs it called.
        ScriptedDialogs dialogs;
        dialogs.chosenFiles << chosen;
        ChooserForm chooser;
        chooser.field("Text1")->setText(text1);

        chooser.click("Command3");

        // Exactly one open-file call per click, whatever the row, including the cancelled one.
        QCOMPARE(dialogs.openFiles.size(), 1);
        const OpenFileRequest& request = dialogs.openFiles[0].request;
        QCOMPARE(dialogs.openFiles[0].owner, static_cast<QWidget*>(&chooser.form));
        QVERIFY(request.title == u"ターゲットファイルの選択");
        QCOMPARE(request.filters.size(), 2u);
        QVERIFY(request.filters[0].description == u"fpkファイル(*.fpk)");
        QVERIFY(request.filters[0].pattern == u"*.fpk");
        QVERIFY(request.filters[1].description == u"全てのファイル(*.*)");
        QVERIFY(request.filters[1].pattern == u"*.*");
        // The request keeps its initial directory as a UTF-16 standard string, converted here for
        // the comparison.
        QCOMPARE(QString::fromStdU16String(request.initialDirectory), initialDirectory);
        QCOMPARE(chooser.field("Text1")->text(), expected);
        // No row, cancel included, may raise a message box.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void folder_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen folder") << "/data/out"
                                       << "/data/out";
        // Only spaces are trimmed: the tab before the final space survives, so the field gets the
        // path ending in a tab.
        QTest::newRow("spaces trimmed, tabs kept") << "  /data/my out\t "
                                                   << "/data/my out\t";
        QTest::newRow("cancel keeps the field") << ""
                                                << "/before";
        // An answer of nothing but spaces trims to empty and is treated like a cancel.
        QTest::newRow("nothing but spaces keeps the field") << "   "
                                                            << "/before";
    }
    void folder() {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        dialogs.chosenFolders << chosen;
        ChooserForm chooser;
        chooser.field("Text2")->setText(QStringLiteral("/before"));

        chooser.click("Command2");

        QCOMPARE(dialogs.folders.size(), 1);
        QCOMPARE(dialogs.folders[0].owner, static_cast<QWidget*>(&chooser.form));
        QCOMPARE(dialogs.folders[0].title, QStringLiteral("出力先のフォルダを選択してください"));
        QCOMPARE(chooser.field("Text2")->text(), expected);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The file is opened only to create it, empty, and QTemporaryDir removes both when the test
    // ends; the upper-case extension shows the pack type is matched regardless of case.
    void typeNamesAreJapaneseAndAPackIsAPack() {
        QTemporaryDir dir;
        QFile(dir.filePath(QStringLiteral("voice.FPK"))).open(QIODevice::WriteOnly);
        const FileTypeNames names;
        QCOMPARE(names.type(QFileInfo(dir.path())), QStringLiteral("フォルダ"));
        QCOMPARE(names.type(QFileInfo(dir.filePath(QStringLiteral("voice.FPK")))),
                 QStringLiteral("fpk音声パック"));
    }
};

QTEST_MAIN(ChoosersTest)
#include "ChoosersTest.moc"
