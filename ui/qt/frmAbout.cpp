/*
 * Builds the About dialog from the label content of `aboutLabels` and paints it from a gradient
 * drawn once into an image. The four labels and the address label send their mouse releases
 * through the dialog's event filter. A left click inside one of them closes the window, and for
 * the address it first opens a mailto link. Keys and clicks on the background close the window
 * too, and `ScreenCentring` places it on each show asked for by the program.
 */
#include "ui/qt/frmAbout.h"

#include "resources/ProgramResources.h"
#include "ui/about/AboutContent.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/text/WindowTexts.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QShowEvent>

#include <algorithm>

namespace echorift {
namespace {

// A bold font at the given point size; the families are tried in the order listed, so the first
// one installed is used.
QFont labelFont(qreal points, bool underline) {
    QFont font;
    // The Japanese Windows font first; elsewhere the system's Japanese font.
    font.setFamilies({toQString(texts::JapaneseFont), toQString(texts::JapaneseFontLatinName),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

QLabel* makeLabel(QWidget* parent, const AboutLabel& content) {
    auto* label = new QLabel(toQString(content.text), parent);
    label->setObjectName(toQString(content.name));
    label->setFont(labelFont(content.points, content.underline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A fallback font may have taller lines than the box was laid out for; never clip them.
    const int height = std::max(content.box.height, QFontMetrics(label->font()).height());
    label->setGeometry(content.box.left, content.box.top, content.box.width, height);
    // The dialog filters the label's events, so a click on it reaches `frmAbout::eventFilter`
    // instead of ending at the label.
    label->installEventFilter(parent);
    return label;
}

bool isLeftClickInside(const QMouseEvent& event, const QWidget& widget) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(toQString(texts::AboutTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());
    // The client size is also the gradient image's size, so the image covers the client area
    // exactly, with nothing scaled.
    setFixedSize(AboutClientWidth, AboutClientHeight);

    // The first four entries fill `m_Label1` in order, and the fifth is the address label.
    const std::array<AboutLabel, 5>& labels = aboutLabels();
    for (std::size_t i = 0; i < m_Label1.size(); ++i)
        m_Label1[i] = makeLabel(this, labels[i]);
    m_lblID = makeLabel(this, labels[4]);
    m_lblID->setCursor(handCursor());

    Form_Load();
}

void frmAbout::Form_Load() {
    // Drawn once into an image of the client area, from which every repaint is served.
    m_gradient = QImage(AboutClientWidth, AboutClientHeight, QImage::Format_RGB32);
    QPainter painter(&m_gradient);
    // Each band is filled from its top to its bottom, full width, in a blue of the band's level
    // over black; `gradientBand` lays the bands out over the client height.
    for (int i = 0; i < GradientBands; ++i) {
        const GradientBand band = gradientBand(i, AboutClientHeight);
        painter.fillRect(QRectF(0, band.top, AboutClientWidth, band.bottom - band.top),
                         QColor(0, 0, band.blue));
    }
}

void frmAbout::Form_Click() {
    close();
}

void frmAbout::Label1_Click([[maybe_unused]] std::int16_t Index) {
    close();
}

void frmAbout::lblID_Click() {
    // Whether a mail program started is not reported; the window closes either way.
    dialogs().openUrl(QStringLiteral("mailto:") + m_lblID->text());
    close();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return QDialog::eventFilter(watched, event);
    }
    // Only releases get this far, so the cast to `QMouseEvent` holds.
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (watched == m_lblID) {
        if (isLeftClickInside(mouse, *m_lblID)) {
            lblID_Click();
        }
        // Consumed even when the release falls outside the label or comes from another button, so
        // the label does nothing more with it.
        return true;
    }
    for (std::size_t i = 0; i < m_Label1.size(); ++i) {
        if (watched == m_Label1[i]) {
            if (isLeftClickInside(mouse, *m_Label1[i])) {
                Label1_Click(static_cast<std::int16_t>(i));
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Esc, Enter and Space close it as a click does.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Form_Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the window, after a press that was dragged away, leaves it open.
    if (isLeftClickInside(*event, *this)) {
        Form_Click();
    }
}

void frmAbout::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, m_gradient);
}

void frmAbout::showEvent(QShowEvent* event) {
    // The outer frame's size is known only once the window exists, just before it appears.
    if (!event->spontaneous()) {
        // A spontaneous show, one that comes from the window system, leaves the window where it
        // is.
        ScreenCentring::centre(*this);
    }
    QDialog::showEvent(event);
}

} // namespace echorift
