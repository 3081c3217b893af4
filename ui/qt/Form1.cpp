/*
 * Builds the fixed-size main window from Form1Layout's boxes and hands each user command to the
 * free command functions through CommandView, a short-lived adapter that gives them this window's
 * fields, dialogs, status line and run starter. The window filters the events of its own three
 * line edits: it trims text when the focus leaves, drops some keys in the skip count, and accepts
 * only file lists as drops on the path fields. While a run lasts, m_running stops the window from
 * closing, and CommandView::setRunning disables both this window and the one the command came
 * from.
 */
#include "ui/qt/Form1.h"

#include "platform/FileSystem.h"
#include "resources/ProgramResources.h"
#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/command/FullWidthDigits.h"
#include "ui/command/MainCommands.h"
#include "ui/command/PackChooser.h"
#include "ui/layout/Form1Layout.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/Form2.h"
#include "ui/qt/Module1.h"
#include "ui/qt/ProcessInfo.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/qt/frmBatch.h"
#include "ui/qt/frmContents.h"
#include "ui/text/PhraseLines.h"
#include "ui/text/WindowTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace echorift {
namespace {

// The most characters the skip count field takes.
constexpr int SkipLength = 4;

QRect rectOf(const PixelBox& box) {
    return {box.left, box.top, box.width, box.height};
}

// Controls are placed at absolute positions in the client area; no layout moves them afterwards.
void place(QWidget* control, const char* name, const QRect& geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
}

/// A label at the given place, wide enough for its text in whatever font the system gives, and
/// ending at least a few pixels before `limit`, where the next control on its line begins: a font
/// too wide for that room is made smaller until the whole text fits.
QLabel* label(QWidget* parent, const char* name, const QString& text, const PixelBox& box,
              int limit) {
    constexpr int Gap = 4;
    const QRect geometry = rectOf(box);
    auto* control = new QLabel(text, parent);
    QFont font = control->font();
    // Shrinks half a point at a time. With left 10 and limit 100, a text 92 wide ends at 102, past
    // 96, so the font shrinks; it stops at 6 points even if the text still does not fit. A font
    // sized in pixels reports -1 points and is left as it is.
    while (geometry.left() + control->sizeHint().width() > limit - Gap && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control->setFont(font);
    }
    QRect area = geometry;
    // The label grows to its text but never below its layout box.
    area.setWidth(std::max(geometry.width(), control->sizeHint().width()));
    area.setHeight(std::max(geometry.height(), control->sizeHint().height()));
    place(control, name, area);
    return control;
}

/// Each dropped item's path in native form, empty for an item that is no local file.
std::vector<std::u16string> droppedPaths(const QList<QUrl>& urls) {
    // One entry for each dropped URL, empty ones included, so the count of paths matches the count
    // of items dropped.
    std::vector<std::u16string> paths;
    for (const QUrl& url : urls)
        paths.push_back(url.isLocalFile() ? toU16(QDir::toNativeSeparators(url.toLocalFile()))
                                          : std::u16string());
    return paths;
}

} // namespace

// A window with minimize and close buttons but no maximize button, and fixed in size. Without a
// given starter, each run opens Form2's progress window over the window the command came from.
Form1::Form1(const QString& arguments, RunStarter startRun)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_startRun(startRun ? std::move(startRun)
                          : RunStarter([](const ExtractionRequest& request, QWidget& owner) {
                                return Form2::Main(request, &owner);
                            })) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(texts::MainTitle));
    setWindowIcon(programIcon());
    buildMenus();

    auto* client = new QWidget(this);
    client->setFixedSize(Form1Layout::ClientWidth, Form1Layout::ClientHeight);
    setCentralWidget(client);
    // The main window's size follows the fixed client area plus the status bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Below the layout, which stays as it is: how the last run ended.
    m_statusLine = new QLabel(statusBar());
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_statusLine->setTextFormat(Qt::PlainText);
    // Two lines, wrapped within the window's width: the window grows by them, never wider.
    m_statusLine->setWordWrap(true);
    // Ignored width lets a long status text wrap instead of widening the window; the height is
    // fixed at two lines.
    m_statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_statusLine->setFixedHeight(2 * m_statusLine->fontMetrics().lineSpacing());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_statusLine, 1);

    auto* frame = new QFrame(client);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    place(frame, "Frame1", rectOf(Form1Layout::Frame1));

    label(client, "Label1_0", toQString(texts::PackLabel), Form1Layout::Label1_0,
          Form1Layout::Label1_0Limit);
    m_Command3 = new QPushButton(toQString(texts::BrowseButton), client);
    place(m_Command3, "Command3", rectOf(Form1Layout::Command3));
    m_Command3->setToolTip(toQString(texts::BrowsePackTip));
    m_Text1 = new QLineEdit(client);
    place(m_Text1, "Text1", rectOf(Form1Layout::Text1));
    m_Text1->setMaxLength(PathFieldLength);

    label(client, "Label1_2", toQString(texts::FolderLabel), Form1Layout::Label1_2,
          Form1Layout::Label1_2Limit);
    m_Command2 = new QPushButton(toQString(texts::BrowseButton), client);
    place(m_Command2, "Command2", rectOf(Form1Layout::Command2));
    m_Command2->setToolTip(toQString(texts::BrowseFolderTip));
    m_Text2 = new QLineEdit(client);
    place(m_Text2, "Text2", rectOf(Form1Layout::Text2));
    m_Text2->setMaxLength(PathFieldLength);

    m_Check1 = new QCheckBox(client);
    place(m_Check1, "Check1", rectOf(Form1Layout::Check1));
    m_Check1->setToolTip(toQString(texts::SkipCheckTip));
    label(client, "Label1_4", toQString(texts::SkipBefore), Form1Layout::Label1_4,
          Form1Layout::Label1_4Limit);
    m_Text3 = new QLineEdit(client);
    place(m_Text3, "Text3", rectOf(Form1Layout::Text3));
    m_Text3->setMaxLength(SkipLength);
    // No drop reaches the skip count: the event filter leaves this field's drags to the line edit,
    // and this refuses them.
    m_Text3->setAcceptDrops(false);
    label(client, "Label1_3", toQString(texts::SkipAfter), Form1Layout::Label1_3,
          Form1Layout::Label1_3Limit);

    m_Command1 = new QToolButton(client);
    place(m_Command1, "Command1", rectOf(Form1Layout::Command1));
    m_Command1->setText(toQString(texts::ExtractButton));
    m_Command1->setIcon(programIcon());
    m_Command1->setIconSize(QSize(32, 32));
    m_Command1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Focus by both Tab and click, which Enter needs to reach the button.
    m_Command1->setFocusPolicy(Qt::StrongFocus);
    m_Command1->setToolTip(toQString(texts::ExtractTip));

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_Command1), static_cast<QAbstractButton*>(m_Command2),
          static_cast<QAbstractButton*>(m_Command3)})
        clickOnEnter(*button);

    // Tab order: pack, its browse button, folder, its browse button, check box, skip count,
    // extract.
    setTabOrder(m_Text1, m_Command3);
    setTabOrder(m_Command3, m_Text2);
    setTabOrder(m_Text2, m_Command2);
    setTabOrder(m_Command2, m_Check1);
    setTabOrder(m_Check1, m_Text3);
    setTabOrder(m_Text3, m_Command1);

    // Each field's focus, key and drag events go first to this window's eventFilter.
    for (QLineEdit* field : {m_Text1, m_Text2, m_Text3})
        field->installEventFilter(this);
    connect(m_Check1, &QCheckBox::toggled, this, &Form1::Check1_Click);
    connect(m_Text3, &QLineEdit::textEdited, this, &Form1::Text3_Change);
    connect(m_Text2, &QLineEdit::textChanged, this, &Form1::updateOpenOutputItem);
    connect(m_Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(m_Command1, &QToolButton::clicked, this, &Form1::Command1_Click);
    connect(m_Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

    // Signals are connected first, so the text Form_Load puts in Text1 reaches Text1_Change as
    // well.
    Form_Load(arguments);
}

void Form1::Form_Load(const QString& arguments) {
    // Taken only here; later runs with an empty Text2 use this folder.
    m_defaultFolder = initialOutputFolder();
    m_Text1->setText(arguments);
    // Shows the start of a long path rather than its end.
    m_Text1->home(false);
    m_Text2->setText(m_defaultFolder);
    m_Text2->home(false);
    // The skip count starts at 0 and stays disabled until Check1 is ticked.
    m_Text3->setText(QStringLiteral("0"));
    m_Text3->setEnabled(false);
    m_Check1->setChecked(false);
    m_Text1->setFocus();
    updateOpenOutputItem();

    // The layout is settled so the window has its final size before it is centred.
    layout()->activate();
    ScreenCentring::centre(*this);
}

void Form1::Check1_Click() {
    m_Text3->setEnabled(m_Check1->isChecked());
}

/// The window of the main window's commands: this window's fields, with its messages over
/// `over`, the window the command was given from.
class Form1::CommandView final : public MainWindow {
public:
    // Built on the stack for each command; m_over is the window whose messages and run window come
    // in front, either this window or the contents window.
    CommandView(Form1& form, QWidget& over) : m_form(form), m_over(over) {}

    std::u16string packPath() const override { return toU16(m_form.m_Text1->text()); }
    std::u16string outputFolder() const override { return toU16(m_form.m_Text2->text()); }
    std::u16string defaultOutputFolder() const override { return toU16(m_form.m_defaultFolder); }
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override {
        return dialogs().showMessage(&m_over, kind, toQString(text));
    }
    void focusPackPath() override { m_form.m_Text1->setFocus(); }
    void focusOutputFolder() override { m_form.m_Text2->setFocus(); }
    void setRunning(bool running) override {
        // Input comes back in the reverse order, the window the command came from first.
        m_form.m_running = running;
        if (running) {
            m_form.m_Command1->setEnabled(false);
            m_form.setEnabled(false);
            m_over.setEnabled(false);
            return;
        }
        m_over.setEnabled(true);
        m_form.setEnabled(true);
        m_form.m_Command1->setEnabled(true);
        // The run may have made the folder.
        m_form.updateOpenOutputItem();
    }
    RunSummary startRun(const ExtractionRequest& request) override {
        return m_form.m_startRun(request, m_over);
    }
    void showStatus(std::u16string_view text) override {
        // The status line shows the text broken at phrase boundaries to StatusLineColumns columns;
        // its tooltip holds the unbroken text.
        m_form.m_statusLine->setText(toQString(brokenAtPhrases(text, StatusLineColumns)));
        m_form.m_statusLine->setToolTip(toQString(text));
    }
    void raise() override {
        m_over.raise();
        m_over.activateWindow();
    }

    bool takesInput() const override { return m_form.isEnabled(); }
    void putDroppedPath(PathField field, std::u16string_view path) override {
        QLineEdit* box = field == PathField::Pack ? m_form.m_Text1 : m_form.m_Text2;
        box->setText(toQString(path));
        // The caret goes to the end, so the end of a long path is what shows.
        box->setCursorPosition(static_cast<int>(box->text().size()));
        box->setFocus();
    }
    void showBatch(const std::vector<std::u16string>& packs, std::u16string_view folder) override {
        QStringList paths;
        for (const std::u16string& pack : packs)
            paths.append(toQString(pack));
        // The batch window runs modally, with this window as its parent.
        frmBatch(paths, toQString(folder), &m_form).exec();
    }
    void showContents(const std::u16string& packPath) override {
        frmContents contents(
            toQString(packPath),
            [this, &contents](const EntrySelection& entries) {
                // Extraction from the contents window uses a view over that window, so its
                // messages and progress are shown in front of it and it is disabled during the
                // run.
                CommandView over(m_form, contents);
                extractChosenEntries(over, entries);
            },
            &m_form);
        // The contents window is shown only when the pack's contents could be read.
        if (contents.hasContents())
            contents.exec();
    }
    void updateOpenOutputItem() override { m_form.updateOpenOutputItem(); }
    bool openFolder(const std::u16string& folder) override {
        // The folder goes to the system as a file URL; false when no program opens it.
        return dialogs().openUrl(QUrl::fromLocalFile(toQString(folder)).toString());
    }

private:
    Form1& m_form;
    QWidget& m_over;
};

void Form1::Command1_Click() {
    CommandView view(*this, *this);
    // The skip count is derived from both the check box and Text3's text.
    runExtractCommand(view, skipCountToRun(m_Check1->isChecked(), toU16(m_Text3->text())),
                      EntrySelection());
}

void Form1::Text1_Change() {
    CommandView view(*this, *this);
    packPathChanged(view);
}

void Form1::secondStart(const QString& arguments) {
    // A minimized window is restored before the handed arguments are taken.
    if (isMinimized())
        showNormal();
    CommandView view(*this, *this);
    takeHandedArguments(view, toU16(arguments));
}

void Form1::mnuOpenOut_Click() {
    CommandView view(*this, *this);
    openOutputFolder(view);
}

void Form1::mnuContents_Click() {
    CommandView view(*this, *this);
    openContents(view);
}

void Form1::mnuBatch_Click(const std::vector<std::u16string>& packs) {
    CommandView view(*this, *this);
    openBatch(view, packs);
}

void Form1::Command2_Click() {
    // Cancel gives an empty path, which leaves Text2 as it was; spaces around the chosen folder
    // are trimmed.
    const QString folder =
        toQString(trimSpaces(toU16(dialogs().chooseFolder(this, toQString(texts::FolderTitle)))));
    if (!folder.isEmpty())
        m_Text2->setText(folder);
}

void Form1::Command3_Click() {
    const QString path = Module1::ShowOpenFileDialog(
        this, packFileRequest({}).filters, toQString(packChooserFolder(toU16(m_Text1->text()))));
    if (!path.isEmpty())
        m_Text1->setText(path);
}

void Form1::Text_LostFocus(QLineEdit* field) {
    const QString trimmed = toQString(trimSpaces(toU16(field->text())));
    // Set only when trimming changed something, since a change to Text1 runs packPathChanged
    // again.
    if (trimmed != field->text())
        field->setText(trimmed);
}

void Form1::Text_OLEDragDrop(QLineEdit* field, QDropEvent& drop) {
    const std::vector<std::u16string> paths = droppedPaths(drop.mimeData()->urls());
    // A file list lands, as a batch or in the field; anything else does not.
    if ((field != m_Text1 || paths.size() < 2) && droppedFilePath(paths).empty())
        return;
    drop.acceptProposedAction();
    CommandView view(*this, *this);
    dropOnPathField(view, field == m_Text1 ? PathField::Pack : PathField::OutputFolder, paths);
}

void Form1::Text3_Change() {
    // An input method types full-width digits; the count wants ASCII ones. Same length, so the
    // caret stays where it was.
    const QString digits = toQString(withAsciiDigits(toU16(m_Text3->text())));
    if (digits != m_Text3->text()) {
        const int caret = m_Text3->cursorPosition();
        m_Text3->setText(digits);
        m_Text3->setCursorPosition(caret);
    }
}

// True only when the focus moved to another control in this window; focus going to a dialog or to
// no widget does not count.
bool Form1::focusLeftForControlHere(const QFocusEvent& event) const {
    // A context menu or another program taking the focus is no leaving of the field.
    if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason)
        return false;
    const QWidget* next = QApplication::focusWidget();
    return next != nullptr && next->window() == this;
}

bool Form1::Text3_KeyPress(const QKeyEvent& key) {
    const QString typed = key.text();
    // True swallows the key: a single typed character that isDiscardedKey rejects.
    return typed.size() == 1 && isDiscardedKey(typed.front().unicode());
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Events of anything but the line edits go to QMainWindow.
    if (field == nullptr)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
        if (focusLeftForControlHere(static_cast<const QFocusEvent&>(*event)))
            Text_LostFocus(field);
        break;
    case QEvent::KeyPress:
        if (field == m_Text3)
            return Text3_KeyPress(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (field != m_Text3) {
            // Only a file list may land; a line edit would otherwise take dropped text.
            auto& drag = static_cast<QDragMoveEvent&>(*event);
            if (droppedFilePath(droppedPaths(drag.mimeData()->urls())).empty())
                drag.ignore();
            else
                drag.acceptProposedAction();
            // Consumed either way, so the line edit's own drag handling never runs.
            return true;
        }
        break;
    case QEvent::Drop:
        if (field != m_Text3) {
            // The drop is consumed whether or not Text_OLEDragDrop accepts it.
            Text_OLEDragDrop(field, static_cast<QDropEvent&>(*event));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void Form1::closeEvent(QCloseEvent* event) {
    // While a run lasts its progress window needs this window's command to return first.
    if (m_running)
        event->ignore();
    else
        event->accept();
}

} // namespace echorift
