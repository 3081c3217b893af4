/*
 * Gathers what the process knows about itself: the joined argument text, the program's folder in
 * native form, and the places handed to defaultOutputFolder to pick the first output folder.
 */
#include "ui/qt/ProcessInfo.h"

#include "ui/command/DefaultOutputFolder.h"
#include "ui/qt/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace echorift {

QString programArgumentText(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 to skip the program's name; each argument is decoded from the local 8-bit
    // encoding.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments.join(QLatin1Char(' '));
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString initialOutputFolder() {
    const QString own = programFolder();
    OutputFolderPlaces places;
    places.programFolder = toU16(own);
    // Whether the program may write into its own folder is part of what defaultOutputFolder
    // weighs.
    places.programFolderWritable = QFileInfo(own).isWritable();
    places.programsFolders = {u"/usr"};
    // Qt names a music folder even where XDG_MUSIC_DIR names none; only one that is there counts.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        places.musicFolder = toU16(QDir::toNativeSeparators(music));
    places.homeFolder = toU16(QDir::toNativeSeparators(QDir::homePath()));
    // The first UTF-16 unit of Qt's separator, '/' on Unix.
    places.separator = toU16(QString(QDir::separator())).front();
    return toQString(defaultOutputFolder(places));
}

} // namespace echorift
