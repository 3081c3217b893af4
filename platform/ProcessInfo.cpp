/*
 * Gives the program's argument text and its folder. On Windows the raw command line is cut after
 * the program's name; elsewhere Qt's already-split arguments are joined again.
 */
#include "ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#endif

namespace echorift {

QString programArgumentText() {
#ifdef _WIN32
    return argumentTextOfCommandLine(QString::fromWCharArray(::GetCommandLineW()));
#else
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
#endif
}

QString argumentTextOfCommandLine(const QString& commandLine) {
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype at = 0;
    // The program's name is quoted as a whole or ends at the first blank; it has no escapes.
    if (commandLine.startsWith(QLatin1Char('"'))) {
        const qsizetype close = commandLine.indexOf(QLatin1Char('"'), 1);
        // An unclosed quote makes the whole line the name, so nothing is left. Example: `"C:\a
        // b\x.exe" -v` has its closing quote at 13, so `at` becomes 14, the blank is skipped and
        // "-v" remains.
        at = close < 0 ? commandLine.size() : close + 1;
    }
    // Characters glued to a closing quote still count as part of the name.
    while (at < commandLine.size() && !isBlank(commandLine.at(at)))
        ++at;
    while (at < commandLine.size() && isBlank(commandLine.at(at)))
        ++at;
    return commandLine.mid(at);
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace echorift
