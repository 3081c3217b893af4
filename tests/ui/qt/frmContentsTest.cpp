#include "ui/qt/frmContents.h"
#include "ScriptedDialogs.h"
#include "support/RecordingSoundOutput.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/EntrySound.h"
#include "ui/qt/SoundOutputs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <optional>
#include <vector>

using namespace echorift;
using echorift::test::ScriptedDialogs;

class FrmContentsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir.emplace();
        test::writeSoundAndTextPack(packPath());
    }
    void cleanup() { m_dir.reset(); }

    void listsEntriesAndSortsByAnyColumn() {
        ScriptedDialogs dialogs;
        frmContents window(packFile(), [](const EntrySelection&) {});
        QVERIFY(window.hasContents());
        QTableView* list = view(window);
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({QStringLiteral("番号"), QStringLiteral("名前"),
                                       QStringLiteral("サイズ"), QStringLiteral("形式"),
                                       QStringLiteral("長さ")}));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("PCM 8000Hz 16bit 1ch"));
        QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("0:01.0"));
        QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("WAVではありません"));

        list->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("a.wav"));
        QCOMPARE(model->index(0, 0).data().toInt(), 2);
        list->sortByColumn(4, Qt::DescendingOrder);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("b.wav"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void playsAndStopsTheSelectedEntry() {
        ScriptedDialogs dialogs;
        test::RecordingSoundOutput sound(setSoundOutput);
        frmContents window(packFile(), [](const EntrySelection&) {});
        QTableView* list = view(window);

        list->selectRow(0);
        button(window, "cmdPlay")->click();
        QCOMPARE(sound.played.size(), 1u);
        QCOMPARE(sound.played[0].sampleRate, 8000u);
        QCOMPARE(sound.played[0].dataBytes, 16000);
        button(window, "cmdStop")->click();
        QVERIFY(sound.stops >= 1);

        list->selectRow(1);
        button(window, "cmdPlay")->click();
        QCOMPARE(sound.played.size(), 1u);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("この形式は再生できません。"));

        list->selectRow(2);
        QVERIFY2(!button(window, "cmdPlay")->isEnabled(), "no sound in a text entry");
    }

    void extractsTheSelectedEntriesSortedOrNot() {
        ScriptedDialogs dialogs;
        std::optional<EntrySelection> chosen;
        frmContents window(packFile(), [&](const EntrySelection& entries) { chosen = entries; });
        QTableView* list = view(window);
        QVERIFY(!button(window, "cmdExtract")->isEnabled());

        list->selectRow(0);
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The selection stays with its entries when the rows are sorted under it.
        list->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(list->selectionModel()->selectedRows(1).size(), 2);
        QVERIFY(!list->selectionModel()->isRowSelected(0, {}));
        button(window, "cmdExtract")->click();
        QVERIFY(chosen);
        QVERIFY(chosen->chooses(1, "b.wav"));
        QVERIFY(!chosen->chooses(2, "a.wav"));
        QVERIFY(chosen->chooses(3, "c.txt"));
    }

    void aPackThatCannotBeReadSaysSo() {
        ScriptedDialogs dialogs;
        frmContents window(packFile() + QStringLiteral(".missing"), [](const EntrySelection&) {});
        QVERIFY(!window.hasContents());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルがオープンできません。"));
    }

private:
    std::filesystem::path packPath() const { return *m_dir / "sounds.fpk"; }
    QString packFile() const { return QString::fromStdU16String(packPath().u16string()); }
    static QTableView* view(frmContents& window) {
        return window.findChild<QTableView*>(QStringLiteral("lstEntries"));
    }
    static QPushButton* button(frmContents& window, const char* name) {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    std::optional<test::TempDir> m_dir;
};

QTEST_MAIN(FrmContentsTest)
#include "frmContentsTest.moc"
