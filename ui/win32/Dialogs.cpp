#include "ui/win32/Dialogs.h"

#include "ui/win32/Win32Dialogs.h"

namespace echorift {
namespace {

Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    static Win32Dialogs system;
    return installed != nullptr ? *installed : system;
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

} // namespace echorift
