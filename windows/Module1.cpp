/*
 * Starts the main window unless another copy already holds the single instance, and opens files
 * through the shared dialogs.
 */
#include "Module1.h"

#include "Dialogs.h"
#include "Form1.h"
#include "ProcessInfo.h"
#include "SingleInstance.h"

#include <QApplication>

namespace echorift::Module1 {

int Main(int& argc, char** argv) {
    // Tested before the application starts, which may already talk on the console.
    SingleInstance instance;
    // Another running copy ends this one at once, with status 0 and no window.
    if (!instance.acquire())
        return 0;
    QApplication application(argc, argv);
    Form1 form(programArgumentText());
    form.show();
    return QApplication::exec();
}

QString ShowOpenFileDialog(QWidget* owner, const QStringList& filter,
                           const QString& initialDirectory) {
    return dialogs().chooseOpenFile(
        owner,
        OpenFileRequest{QStringLiteral("ターゲットファイルの選択"), filter, initialDirectory});
}

} // namespace echorift::Module1
