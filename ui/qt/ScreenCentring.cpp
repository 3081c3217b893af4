/*
 * Centres a window's outer frame on its screen and centres it again after the window manager has
 * framed it. `centre` finds the one watcher that is a direct child of the window, or makes it,
 * clears its moved-by-user flag and centres at once. The watcher's event filter then queues
 * another centring each time the visible frame's size differs from the size last centred. A press
 * on the frame ends this for good.
 */
#include "ui/qt/ScreenCentring.h"

#include "ui/layout/Centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace echorift {

// Parenting to the window ties the watcher's life to it, so `findChild` in `centre` finds it
// again, and the filter sees the window's events before the window does.
ScreenCentring::ScreenCentring(QWidget& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
}

void ScreenCentring::centre(QWidget& window) {
    auto* centring = window.findChild<ScreenCentring*>(QString(), Qt::FindDirectChildrenOnly);
    if (centring == nullptr)
        centring = new ScreenCentring(window);
    centring->m_movedByUser = false;
    centring->centreNow();
}

void ScreenCentring::centreNow() {
    // The native window gives the frame's size where the platform knows it before showing.
    m_window.winId();
    const QScreen* screen =
        m_window.screen() != nullptr ? m_window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QRect work = screen->availableGeometry();
    const QSize outer = m_window.frameGeometry().size();
    const PixelBox frame = frameOnScreen({area.x(), area.y(), area.width(), area.height()},
                                         {work.x(), work.y(), work.width(), work.height()},
                                         outer.width(), outer.height());
    // When the box returned is smaller than the frame, the client shrinks by the same difference,
    // so the frame, title bar included, fits the box.
    if (frame.width != outer.width() || frame.height != outer.height())
        m_window.resize(m_window.size() -
                        QSize(outer.width() - frame.width, outer.height() - frame.height));
    m_window.move(frame.left, frame.top);
    // Read back after the move and resize, so that the filter stops centring once the frame's size
    // holds still.
    m_centredOuterSize = m_window.frameGeometry().size();
}

bool ScreenCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && !m_movedByUser) {
        switch (event->type()) {
        // The frame appears without an event of its own; look again at each sign of life.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (m_window.isVisible() && m_window.frameGeometry().size() != m_centredOuterSize)
                QMetaObject::invokeMethod(this, &ScreenCentring::centreNow, Qt::QueuedConnection);
            break;
        case QEvent::NonClientAreaMouseButtonPress:
            m_movedByUser = true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace echorift
