#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace echorift {

/// Keeps a window's outer frame centred on its screen, and no larger than the screen's work
/// area, until the window manager has framed it.
/// On X11 the frame is known only after the window is mapped, so the first centring, made with
/// the bare window's size, would be off by half the title bar; the window is centred again
/// whenever its outer size changes, which for a fixed-size window happens once, when it is
/// framed. A window the user has moved keeps its place.
class ScreenCentring final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenCentring)

public:
    /// Centres `window` now and watches it; the watcher is a child of the window.
    static void centre(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScreenCentring(QWidget& window);
    void centreNow();

    QWidget& m_window;
    QSize m_centredOuterSize;
    bool m_movedByUser = false;
};

} // namespace echorift
