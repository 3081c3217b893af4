#include "ui/qt/ProcessInfo.h"

#include "ui/CommandLineText.h"
#include "ui/DefaultOutputFolder.h"
#include "ui/qt/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#endif

namespace echorift {

QString programArgumentText([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
    const std::wstring commandLine = ::GetCommandLineW();
    return toQString(
        argumentTextOfCommandLine(std::u16string(commandLine.begin(), commandLine.end())));
#else
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments.join(QLatin1Char(' '));
#endif
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString initialOutputFolder() {
    const QString own = programFolder();
    return toQString(defaultOutputFolder(toU16(own), QFileInfo(own).isWritable(),
                                         toU16(QDir::toNativeSeparators(QDir::homePath()))));
}

} // namespace echorift
