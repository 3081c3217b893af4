#include "frmAbout.h"

#include "Dialogs.h"
#include "ProgramResources.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace echorift {
namespace {

constexpr int ClientWidth = 233;
constexpr int ClientHeight = 152;
constexpr int LabelHeight = 17;
// The gradient's vertical scale: 256 bands of 2 units each fill the client height.
constexpr double GradientUnits = 512.0;

QFont labelFont(qreal points, bool underline) {
    QFont font;
    // The Japanese Windows font first; elsewhere the system's Japanese font.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                  int top, int width, qreal points, bool underline = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(labelFont(points, underline));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A fallback font may have taller lines than the box was laid out for; never clip them.
    const int height = std::max(LabelHeight, QFontMetrics(label->font()).height());
    label->setGeometry(left, top, width, height);
    label->installEventFilter(parent);
    return label;
}

bool isLeftClickInside(const QMouseEvent& event, const QWidget& widget) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());
    setFixedSize(ClientWidth, ClientHeight);

    m_Label1[0] = makeLabel(this, QStringLiteral("Label1_0"),
                            QStringLiteral("fpk音声WAV取り出しソフト"), 8, 16, 217, 12);
    m_Label1[1] = makeLabel(this, QStringLiteral("Label1_1"),
                            QStringLiteral("Echorift Version 0.20"), 8, 40, 217, 12);
    m_Label1[2] = makeLabel(this, QStringLiteral("Label1_2"),
                            QStringLiteral("Copyright (C) 2026 Echorift"), 8, 64, 217, 11.25);
    m_Label1[3] = makeLabel(this, QStringLiteral("Label1_3"), QStringLiteral("作者へのメール"), 8,
                            96, 217, 11.25);
    m_lblID = makeLabel(this, QStringLiteral("lblID"), QStringLiteral("author@example.jp"), 32, 120,
                        169, 11.25, true);
    m_lblID->setCursor(handCursor());

    Form_Load();
}

void frmAbout::Form_Load() {
    // Drawn once into an image of the client area, from which every repaint is served.
    m_gradient = QImage(ClientWidth, ClientHeight, QImage::Format_RGB32);
    QPainter painter(&m_gradient);
    painter.scale(1.0, ClientHeight / GradientUnits);
    for (int i = 0; i < 256; ++i) {
        painter.fillRect(QRectF(0, 2 * i, ClientWidth, 2), QColor(0, 0, i));
    }
}

void frmAbout::centreOnScreen() {
    const QRect screenArea = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(screenArea.x() + (screenArea.width() - outer.width()) / 2,
         screenArea.y() + (screenArea.height() - outer.height()) / 2);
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
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (watched == m_lblID) {
        if (isLeftClickInside(mouse, *m_lblID)) {
            lblID_Click();
        }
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
    // No default or cancel button: Enter and Escape must not close the window as QDialog would.
    QWidget::keyPressEvent(event);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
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
        centreOnScreen();
    }
    QDialog::showEvent(event);
}

} // namespace echorift
