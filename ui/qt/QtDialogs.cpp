/*
 * Implements Dialogs with Qt's message boxes, file and folder choosers and a preview table of a
 * new pack, and reaches it through the Seam of Dialogs and QtDialogs, which setDialogs can hand a
 * replacement. File choosers pass through chosenFile, which turns the filters into Qt's name
 * filters and lets a lambda set the mode, and then through chosenPath, which adds the type icons,
 * widens the columns, runs the chooser modally and returns the native path. Message boxes turn
 * every line break into a line feed and show their texts as plain text.
 */
#include "ui/qt/Dialogs.h"

#include "ui/qt/FileTypeNames.h"
#include "ui/qt/QtText.h"
#include "ui/seam/Seam.h"
#include "ui/text/PhraseLines.h"
#include "ui/text/WindowTexts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace echorift {
namespace {

/// Room for every column of Qt's own chooser: without it sizes, dates and the places at the
/// left are cut short in Japanese.
void widenColumns(QFileDialog& dialog) {
    // Only ever grows the chooser, to at least 760 by 460 pixels.
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
    // Found by the object name Qt gives the view inside its own chooser; when no such child
    // exists, this step is skipped.
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        // The name column takes the spare width and the others fit their contents.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    // Only when both the places list and a splitter with exactly two panes are found.
    if (places != nullptr && splitter != nullptr && splitter->count() == 2) {
        // Width hint plus the frame on both sides plus 8 pixels; with a hint of 120 and a frame of
        // 1 that gives 130, leaving 630 of a 760-pixel chooser to the files.
        const int placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8;
        splitter->setSizes({placesWidth, dialog.width() - placesWidth});
    }
}

/// The chosen path of a modal chooser, in native form; empty when cancelled.
QString chosenPath(QFileDialog& dialog) {
    // Asked from the chooser's own thread too, for as long as the chooser lives.
    static FileTypeNames typeNames;
    // Static, so the provider outlives every chooser that holds a pointer to it.
    dialog.setIconProvider(&typeNames);
    widenColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string should nothing be selected.
    return QDir::toNativeSeparators(dialog.selectedFiles().value(0));
}

/// A file dialog with `filters`, the first chosen, set up further by `setUp`; the path chosen,
/// or nothing.
template <typename SetUp>
QString chosenFile(QWidget* owner, const std::u16string& title, const std::u16string& start,
                   const std::vector<FileFilter>& filters, SetUp setUp) {
    // Qt reads each choice's patterns from the parentheses of its description.
    QStringList choices;
    for (const FileFilter& filter : filters)
        choices.append(toQString(filter.description));
    // ";;" is the separator between name filters in Qt's filter string.
    QFileDialog dialog(owner, toQString(title), toQString(start),
                       choices.join(QStringLiteral(";;")));
    // The caller's setup runs before the first filter is selected.
    setUp(dialog);
    // With no filters, value(0) is empty.
    dialog.selectNameFilter(choices.value(0));
    return chosenPath(dialog);
}

/// The system's dialogs, as Qt offers them (native ones where the platform has them).
class QtDialogs final : public Dialogs {
public:
    MessageAnswer showMessage(QWidget* owner, MessageKind kind, const QString& text,
                              const QString& detail) override {
        QMessageBox box(owner);
        box.setWindowTitle(toQString(texts::MessageTitle));
        // A lone carriage return breaks the line in a Windows message box; Qt wants a line feed.
        QString shown = text;
        // Pairs go first: doing the lone returns first would turn "a\r\nb" into "a\n\nb", an extra
        // empty line.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(toQString(brokenAtPhrases(toU16(shown))));
        box.setTextFormat(Qt::PlainText);
        if (!detail.isEmpty()) {
            box.setInformativeText(detail);
            // A file name is never read as markup.
            if (auto* label =
                    box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
                label->setTextFormat(Qt::PlainText);
                // A path is broken at its separators only where it must be.
                label->setWordWrap(false);
            }
        }
        // Errors and information both offer OK only.
        if (kind == MessageKind::Error || kind == MessageKind::Information) {
            box.setIcon(kind == MessageKind::Error ? QMessageBox::Critical
                                                   : QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
        } else if (kind == MessageKind::Warning) {
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
        } else if (kind == MessageKind::Question) {
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            // Yes counts as Ok; No, Escape or closing the box count as Cancel.
            return box.exec() == QMessageBox::Yes ? MessageAnswer::Ok : MessageAnswer::Cancel;
        } else {
            // Any other kind asks OK or Cancel, with Escape as Cancel.
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
        }
        // Anything but OK, closing the box included, is Cancel.
        return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

    QString chooseOpenFile(QWidget* owner, const OpenFileRequest& request) override {
        return chosenFile(owner, request.title, request.initialDirectory, request.filters,
                          [](QFileDialog& dialog) {
                              // Only one file that already exists can be chosen.
                              dialog.setFileMode(QFileDialog::ExistingFile);
                              dialog.setAcceptMode(QFileDialog::AcceptOpen);
                          });
    }

    QString chooseSaveFile(QWidget* owner, const SaveFileRequest& request) override {
        return chosenFile(owner, request.title, request.initialPath, request.filters,
                          [&request](QFileDialog& dialog) {
                              dialog.setFileMode(QFileDialog::AnyFile);
                              dialog.setAcceptMode(QFileDialog::AcceptSave);
                              // Qt adds this suffix when the typed name has none.
                              dialog.setDefaultSuffix(toQString(request.defaultExtension));
                          });
    }

    QString chooseFolder(QWidget* owner, const QString& title) override {
        QFileDialog dialog(owner, title);
        dialog.setFileMode(QFileDialog::Directory);
        // Only folders are listed while choosing.
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return chosenPath(dialog);
    }

    bool showNewPackPreview(QWidget* owner, const QString& folder,
                            const std::vector<NewPackPreviewRow>& rows, bool refused) override {
        QDialog dialog(owner);
        dialog.setObjectName(QStringLiteral("frmNewPackPreview"));
        dialog.setWindowTitle(toQString(texts::NewPackPreviewTitle) + QStringLiteral(" - ") +
                              folder);
        dialog.resize(560, 360);
        // One row per preview row and three columns; the dialog owns the table.
        auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, &dialog);
        table->setHorizontalHeaderLabels({toQString(texts::IndexColumn),
                                          toQString(texts::NameColumn),
                                          toQString(texts::NewPackRefusalColumn)});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The refusal column takes the spare width; the name column is fitted to its contents
        // below.
        table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        for (int row = 0; row < table->rowCount(); ++row) {
            const NewPackPreviewRow& shown = rows[static_cast<std::size_t>(row)];
            table->setItem(row, 0, new QTableWidgetItem(QString::number(shown.index)));
            table->setItem(row, 1, new QTableWidgetItem(toQString(shown.name)));
            table->setItem(row, 2, new QTableWidgetItem(toQString(shown.refusal)));
        }
        table->resizeColumnToContents(1);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(toQString(texts::NewPackMakeButton));
        // A refused pack leaves only Cancel, so the preview can then never return true.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!refused);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        layout->addWidget(buttons);
        return dialog.exec() == QDialog::Accepted;
    }
    // False when the system could not open the URL.
    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
};

} // namespace

Dialogs& dialogs() {
    return Seam<Dialogs, QtDialogs>::current();
}

void setDialogs(Dialogs* replacement) {
    Seam<Dialogs, QtDialogs>::replace(replacement);
}

} // namespace echorift
