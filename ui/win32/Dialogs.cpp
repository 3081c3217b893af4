/*
 * Routes dialogs() and setDialogs() to a Seam over Dialogs, whose default is Win32Dialogs.
 */
#include "ui/win32/Dialogs.h"

#include "ui/seam/Seam.h"
#include "ui/win32/Win32Dialogs.h"

namespace echorift {

Dialogs& dialogs() {
    return Seam<Dialogs, Win32Dialogs>::current();
}

void setDialogs(Dialogs* replacement) {
    Seam<Dialogs, Win32Dialogs>::replace(replacement);
}

} // namespace echorift
