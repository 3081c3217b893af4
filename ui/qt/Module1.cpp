#include "ui/qt/Module1.h"

#include "ui/command/CatchEverything.h"
#include "ui/command/MainCommands.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/Form1.h"
#include "ui/qt/JapaneseTranslation.h"
#include "ui/qt/ProcessInfo.h"
#include "ui/qt/QtText.h"
#include "ui/qt/SingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace echorift::Module1 {

void prepareToolkit() {
    // Qt hands each picture to the X server through shared memory and then waits for the
    // server's answer: a round trip at every picture while a run pumps, which a busy server makes
    // the run wait for. The windows are small; their pictures go over the connection, with no
    // answer to wait for.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int Main(int argc, char** argv) {
    // Tested before the application starts, which may already talk on the console.
    SingleInstance instance;
    const bool first = instance.acquire();
    // The argument text is the pack path, never an option of the toolkit: Qt sees the
    // program's name only.
    char fallbackName[] = "echorift";
    char* toolkitArguments[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int toolkitCount = 1;
    if (!first) {
        // A double-click on a pack opens it in the running window; a bare start ends silently.
        const QString arguments = programArgumentText(argc, argv);
        if (handsOverArguments(toU16(arguments))) {
            const QCoreApplication application(toolkitCount, toolkitArguments);
            SingleInstance::handOver(arguments);
        }
        return 0;
    }
    prepareToolkit();
    QApplication application(toolkitCount, toolkitArguments);
    installJapaneseTranslation(application);
    Form1 form(programArgumentText(argc, argv));
    form.show();
    instance.listen([&form](const QString& arguments) { form.secondStart(arguments); });
    const int code = QApplication::exec();
    // The last window is gone, and every run closed its files when it ended: the program ends
    // here, without waiting for the toolkit to take itself apart.
    instance.release();
    std::fflush(nullptr);
    std::_Exit(code);
}

int runCatchingEverything(const std::function<int()>& program) noexcept {
    return echorift::runCatchingEverything(program, [](const std::string& message) {
        const QString text = QString::fromStdString(message);
        if (QApplication::instance() != nullptr) {
            dialogs().showMessage(nullptr, MessageKind::Error, text);
            return;
        }
        // What was thrown took the application with it: one more, for the box alone.
        char name[] = "echorift";
        char* arguments[] = {name, nullptr};
        int count = 1;
        QApplication application(count, arguments);
        installJapaneseTranslation(application);
        dialogs().showMessage(nullptr, MessageKind::Error, text);
    });
}

QString ShowOpenFileDialog(QWidget* owner, const std::vector<FileFilter>& filter,
                           const QString& initialDirectory) {
    OpenFileRequest request = packFileRequest(toU16(initialDirectory));
    request.filters = filter;
    return dialogs().chooseOpenFile(owner, request);
}

} // namespace echorift::Module1
