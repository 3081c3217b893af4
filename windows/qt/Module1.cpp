/*
 * Starts the program and opens files through the current dialogs: Main leaves at once while
 * another instance holds the lock, otherwise it shows Form1 with the argument text and runs Qt's
 * event loop.
 */
#include "Module1.h"

#include "Dialogs.h"
#include "Form1.h"
#include "ProcessInfo.h"
#include "QtText.h"
#include "SingleInstance.h"

#include <QApplication>

namespace echorift::Module1 {

int Main(int& argc, char** argv) {
    // Tested before the application starts, which may already talk on the console.
    SingleInstance instance;
    // The lock stays held until Main returns.
    if (!instance.acquire())
        return 0;
    QApplication application(argc, argv);
    Form1 form(programArgumentText());
    form.show();
    return QApplication::exec();
}

QString ShowOpenFileDialog(QWidget* owner, const std::vector<FileFilter>& filter,
                           const QString& initialDirectory) {
    OpenFileRequest request = packFileRequest(toU16(initialDirectory));
    request.filters = filter;
    return dialogs().chooseOpenFile(owner, request);
}

} // namespace echorift::Module1
