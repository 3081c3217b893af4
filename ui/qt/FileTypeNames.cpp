/*
 * Gives file choosers Japanese type names for folders and packs, checking folders first.
 */
#include "ui/qt/FileTypeNames.h"

#include "ui/qt/QtText.h"
#include "ui/text/WindowTexts.h"

#include <QFileInfo>

namespace echorift {

QString FileTypeNames::type(const QFileInfo& info) const {
    if (info.isDir())
        return toQString(texts::FolderTypeName);
    // The suffix is compared without case, so "PACK.FPK" counts as a pack.
    if (info.suffix().compare(QStringLiteral("fpk"), Qt::CaseInsensitive) == 0)
        return toQString(texts::PackTypeName);
    return QFileIconProvider::type(info);
}

} // namespace echorift
