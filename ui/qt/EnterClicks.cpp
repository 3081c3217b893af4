/*
 * Makes Return and keypad Enter press a button while that button has the focus, by means of a
 * small event filter attached to it.
 */
#include "ui/qt/EnterClicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace echorift {
namespace {

class EnterClicks final : public QObject {
public:
    // The button is the filter's parent, so the filter is deleted with it.
    explicit EnterClicks(QAbstractButton& button) : QObject(&button), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_button || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent&>(*event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_button.click();
        // The key is consumed so the button never also sees it; other keys and events pass on.
        return true;
    }

private:
    QAbstractButton& m_button;
};

} // namespace

void clickOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterClicks(button));
}

} // namespace echorift
