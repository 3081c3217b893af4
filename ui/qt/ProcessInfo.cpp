#include "ui/qt/ProcessInfo.h"

#include "ui/command/DefaultOutputFolder.h"
#include "ui/qt/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace echorift {

QString programArgumentText(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments.join(QLatin1Char(' '));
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
