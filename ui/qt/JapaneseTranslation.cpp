/*
 * Sets Japanese as the default locale and installs Qt's base Japanese translation from Qt's
 * translations folder.
 */
#include "ui/qt/JapaneseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace echorift {

bool installJapaneseTranslation(QCoreApplication& application) {
    // Dates and sizes in the choosers follow the same language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Parented to the application, so it lives as long as the application does.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On a failed load, no empty translator is left installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace echorift
