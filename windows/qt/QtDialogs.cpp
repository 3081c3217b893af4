#include "Dialogs.h"

#include "QtText.h"
#include "WindowTexts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

namespace echorift {
namespace {

/// The system's dialogs, as Qt offers them (native ones where the platform has them).
class QtDialogs final : public Dialogs {
public:
    MessageAnswer showMessage(QWidget* owner, MessageKind kind, const QString& text,
                              const QString& detail) override {
        QMessageBox box(owner);
        box.setWindowTitle(toQString(texts::MessageTitle));
        // A lone carriage return breaks the line in a Windows message box; Qt wants a line feed.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(shown);
        box.setTextFormat(Qt::PlainText);
        if (!detail.isEmpty()) {
            box.setInformativeText(detail);
            // A file name is never read as markup.
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                label->setTextFormat(Qt::PlainText);
        }
        if (kind == MessageKind::Error) {
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
        } else {
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
        }
        return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

    QString chooseOpenFile(QWidget* owner, const OpenFileRequest& request) override {
        // Qt reads each choice's patterns from the parentheses of its description.
        QStringList filters;
        for (const FileFilter& filter : request.filters)
            filters.append(toQString(filter.description));
        QString selectedFilter = filters.value(0);
        const QString path = QFileDialog::getOpenFileName(
            owner, toQString(request.title), toQString(request.initialDirectory),
            filters.join(QStringLiteral(";;")), &selectedFilter);
        return QDir::toNativeSeparators(path);
    }

    QString chooseFolder(QWidget* owner, const QString& title) override {
        return QDir::toNativeSeparators(
            QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly));
    }

    void openUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
};

Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    static QtDialogs system;
    return installed ? *installed : system;
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

} // namespace echorift
