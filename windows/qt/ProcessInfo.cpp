/*
 * Reports the program's argument text and folder: on Windows the raw command line is cut after the
 * program's name, and elsewhere Qt's split arguments are rejoined.
 */
#include "ProcessInfo.h"

#include "CommandLineText.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#endif

namespace echorift {

QString programArgumentText() {
#ifdef _WIN32
    const std::wstring commandLine = ::GetCommandLineW();
    return toQString(
        argumentTextOfCommandLine(std::u16string(commandLine.begin(), commandLine.end())));
#else
    // Arguments "a b" and "c" come back as a b c.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
#endif
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace echorift
