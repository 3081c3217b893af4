#include "frmAbout.h"

namespace echorift {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {}

} // namespace echorift
