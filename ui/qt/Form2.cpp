#include "ui/qt/Form2.h"

#include "extract/EntryLineFit.h"
#include "extract/ExtractEntries.h"
#include "ui/layout/Form2Layout.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <utility>

namespace echorift {
namespace {

// Steps of the run's progress bar.
constexpr int RunSteps = 1000;

QRect rectOf(const PixelBox& box) {
    return {box.left, box.top, box.width, box.height};
}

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

Form2::Form2(QWidget* owner, ClockReader clock)
    // A dialog of the main window: it stays in front of it and cannot be minimised. Naming the
    // close command is what makes X11 window managers leave out minimise and maximise; closing
    // asks for the abort.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_Command1(new QPushButton(toQString(texts::AbortButton), this)), m_Label1(new QLabel(this)),
      m_Label2(new QLabel(this)), m_runBar(new QProgressBar(this)), m_clock(std::move(clock)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(toQString(texts::ProgressTitle));
    setFixedSize(Form2Layout::ClientWidth, Form2Layout::ClientHeight);

    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(rectOf(Form2Layout::Command1));
    m_Command1->setAutoDefault(false);
    connect(m_Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(rectOf(Form2Layout::Label1));
    m_Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_Label1->setFont(entryLineFont());
    // Entry names come from the pack: never let one be read as markup.
    m_Label1->setTextFormat(Qt::PlainText);

    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned, so a font too wide for "100.0%" grows the label to the left only.
    constexpr PixelBox percent = Form2Layout::Label2;
    const int width =
        std::max(percent.width,
                 m_Label2->fontMetrics().horizontalAdvance(toQString(Form2Layout::WidestPercent)));
    m_Label2->setGeometry(percent.right() - width, percent.top, width, percent.height);

    // A thin bar along the bottom edge shows the whole run, moving within a large entry too.
    m_runBar->setObjectName(QStringLiteral("RunProgress"));
    m_runBar->setGeometry(rectOf(Form2Layout::RunProgress));
    m_runBar->setRange(0, RunSteps);
    m_runBar->setTextVisible(false);
    m_runBar->setFocusPolicy(Qt::NoFocus);

    Form_Load();
}

RunSummary Form2::Main(const ExtractionRequest& request, QWidget* owner, FileSystem& fileSystem,
                       ClockReader clock) {
    Form2 window(owner, std::move(clock));
    window.show();
    window.activateWindow();
    RunTally tally(request, window);
    return tally.summary(
        window.whileRunning([&tally] { return tally.runFraction(); },
                            [&] { return ExtractEntries(request, tally, fileSystem); }));
}

std::optional<PackFailure> Form2::Save(SaveRun& save, QWidget* owner, ClockReader clock) {
    Form2 window(owner, std::move(clock));
    window.setWindowTitle(toQString(texts::SavingTitle));
    window.show();
    window.activateWindow();
    return window.whileRunning([&save] { return save.fraction(); },
                               [&] { return save.run(window); });
}

void Form2::Form_Load() {
    m_Label1->clear();
    m_Label2->clear();
    m_runBar->setValue(0);
    ScreenCentring::centre(*this);
}

void Form2::Command1_Click() {
    requestCancel();
    // The run stops only after the entry in hand; show at once that the request was heard.
    m_Command1->setEnabled(false);
    m_Command1->setText(toQString(texts::AbortingButton));
}

// The window system is asked for its events at most once per screen picture; between those a
// pump only hands out what this program itself posted, which costs next to nothing. A click on
// the abort button waits no longer than one picture and is never lost.
void Form2::pumpEvents() {
    if (!display().due(m_clock())) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    showLabels();
    QCoreApplication::processEvents();
}

void Form2::showLabels() {
    if (!display().changed())
        return;
    if (display().lineChanged()) {
        const QString line = QString::fromStdString(display().entryLine());
        // Too long for the label: the index whole, then the name's end, as on Windows.
        const QFontMetrics metrics = m_Label1->fontMetrics();
        const std::u16string fitted =
            fittedEntryLine(line.toStdU16String(), m_Label1->contentsRect().width(),
                            [&metrics](std::u16string_view text) {
                                return metrics.horizontalAdvance(QString::fromUtf16(
                                    text.data(), static_cast<qsizetype>(text.size())));
                            });
        m_Label1->setText(QString::fromStdU16String(fitted));
        m_Label1->setToolTip(line);
    }
    if (display().percentChanged())
        m_Label2->setText(QString::fromStdString(display().percent()));
    // The whole run, so that the bar and the percentage move together.
    m_runBar->setValue(static_cast<int>(runFraction() * RunSteps));
    display().shown();
}

void Form2::showError(const std::string& message) {
    // Behind the message, the entry that failed.
    showLabels();
    dialogs().showMessage(this, MessageKind::Error, QString::fromStdString(message));
}

void Form2::showFileError(const std::string& message, const std::string& file,
                          const std::error_code& error, const PackDamage& damage) {
    showLabels();
    const QString nativeFile = QDir::toNativeSeparators(QString::fromStdString(file));
    dialogs().showMessage(this, MessageKind::Error, QString::fromStdString(message),
                          toQString(failureDetail(nativeFile.toStdU16String(), error, damage)));
}

void Form2::closeEvent(QCloseEvent* event) {
    // The run needs its window until it returns: closing it is asking for the abort.
    if (running()) {
        event->ignore();
        if (!cancelRequested())
            Command1_Click();
    } else {
        event->accept();
    }
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Escape presses the one button, the abort, rather than rejecting the dialog; Enter presses
    // no default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_Command1->isEnabled())
            m_Command1->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace echorift
