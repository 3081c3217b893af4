#pragma once

class QAbstractButton;

namespace echorift {

/// Makes Enter on `button`, while it has the focus, press it, as everywhere on Windows; the
/// window keeps no default button.
void clickOnEnter(QAbstractButton& button);

} // namespace echorift
