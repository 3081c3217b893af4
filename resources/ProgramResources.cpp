#include "resources/ProgramResources.h"

#include <QPixmap>
#include <QString>

// Referencing the resource initialiser keeps the compiled-in files when this library is linked
// statically; it must be called outside any namespace.
static void registerProgramResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    static_cast<void>(registered);
}

namespace echorift {

QIcon programIcon() {
    registerProgramResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/echorift-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/echorift-16.png"), QSize(16, 16));
    return icon;
}

QCursor handCursor() {
    registerProgramResources();
    return QCursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 13, 9);
}

} // namespace echorift
