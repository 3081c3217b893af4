#include "Form2.h"

#include "Centring.h"
#include "Dialogs.h"
#include "ExtractEntries.h"
#include "QtText.h"
#include "WindowTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace echorift {
namespace {

constexpr QSize ClientSize(288, 94);
// The widest percentage the run writes.
constexpr QStringView WidestPercent = u"100.0%";

QFont entryLineFont() {
    QFont font;
    // The Japanese Windows font first; elsewhere the system's Japanese font.
    font.setFamilies({toQString(texts::JapaneseFont), toQString(texts::JapaneseFontLatinName),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    return font;
}

} // namespace

Form2::Form2()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_Command1(new QPushButton(toQString(texts::AbortButton), this)), m_Label1(new QLabel(this)),
      m_Label2(new QLabel(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(toQString(texts::ProgressTitle));
    setFixedSize(ClientSize);

    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(88, 56, 121, 25);
    m_Command1->setAutoDefault(false);
    connect(m_Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(8, 16, 273, 25);
    m_Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_Label1->setFont(entryLineFont());
    // Entry names come from the pack: never let one be read as markup.
    m_Label1->setTextFormat(Qt::PlainText);

    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned, so a font too wide for "100.0%" grows the label to the left only.
    const int width =
        std::max(41, m_Label2->fontMetrics().horizontalAdvance(WidestPercent.toString()));
    m_Label2->setGeometry(232 + 41 - width, 64, width, 17);

    Form_Load();
}

void Form2::Main(const ExtractionRequest& request, FileSystem& fileSystem) {
    Form2 window;
    window.m_cancelRequested = false;
    window.show();
    window.activateWindow();
    window.m_running = true;
    ExtractEntries(request, window, fileSystem);
    window.m_running = false;
}

void Form2::Form_Load() {
    m_Label1->clear();
    m_Label2->clear();
    // The native window gives the frame's size where the platform knows it before showing.
    winId();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const ScreenPoint topLeft =
        centredTopLeft({screen.x(), screen.y(), screen.width(), screen.height()},
                       frameGeometry().width(), frameGeometry().height());
    move(topLeft.x, topLeft.y);
}

void Form2::Command1_Click() {
    m_cancelRequested = true;
}

// Thousands of entries a second: the labels keep the latest texts until the screen can show a
// new picture.
void Form2::setEntryLine(const std::string& text) {
    m_entryLine = text;
    m_labelsChanged = true;
}

void Form2::setPercent(const std::string& text) {
    m_percent = text;
    m_labelsChanged = true;
}

// The window system is asked for its events at most once per picture the screen shows; between
// those a pump only hands out what this program itself posted, which costs next to nothing. A
// click on the abort button waits no longer than one picture and is never lost.
void Form2::pumpEvents() {
    if (m_pumpClock.isValid() && !m_pumpClock.hasExpired(frameMilliseconds())) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    m_pumpClock.start();
    showLabels();
    QCoreApplication::processEvents();
}

void Form2::showLabels() {
    if (!m_labelsChanged)
        return;
    m_Label1->setText(QString::fromStdString(m_entryLine));
    m_Label2->setText(QString::fromStdString(m_percent));
    m_labelsChanged = false;
}

qint64 Form2::frameMilliseconds() const {
    const qreal rate = screen() ? screen()->refreshRate() : 0;
    return rate >= 1 ? static_cast<qint64>(1000 / rate) : 16;
}

bool Form2::cancelRequested() const {
    return m_cancelRequested;
}

void Form2::showError(const std::string& message) {
    // Behind the message, the entry that failed.
    showLabels();
    dialogs().showMessage(this, MessageKind::Error, QString::fromStdString(message));
}

void Form2::closeEvent(QCloseEvent* event) {
    // The run needs its window until it returns; only the abort button ends it early.
    if (m_running)
        event->ignore();
    else
        event->accept();
}

} // namespace echorift
