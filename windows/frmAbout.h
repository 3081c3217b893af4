#pragma once

#include <QDialog>

namespace echorift {

/// The About window: name, version and the author's mail link over a blue gradient.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

} // namespace echorift
