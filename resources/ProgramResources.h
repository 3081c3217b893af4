#pragma once

#include <QCursor>
#include <QIcon>

namespace echorift {

/// The program's icon, with its 32 × 32 and 16 × 16 images.
QIcon programIcon();
/// The pointing hand shown over the mail address; hot spot (13, 9).
QCursor handCursor();

} // namespace echorift
