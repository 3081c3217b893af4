/*
 * Puts the batch window's controls together and serves `BatchWindowLogic` as its `BatchView`. Each
 * button click, a toggle of the skip box, a change of selection and an edit of the folder field
 * calls one method of the logic. The logic in turn reads and sets the controls through the view
 * methods here, which convert between `QString` and UTF-16 strings and map each `BatchInput` to
 * its widget. Local files dropped on the list go to the logic unless a batch is running. `wake`
 * queues an update onto the window's thread, and the window closes only when the logic allows it.
 */
#include "ui/qt/frmBatch.h"

#include "ui/command/FieldText.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/ProcessInfo.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/text/WindowTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace echorift {
namespace {

// The longest skip count the field takes, in characters.
constexpr int SkipLength = 4;
// The progress bar's range, so the batch's fraction from 0 to 1 maps onto 0 to 1000 steps.
constexpr int BarSteps = 1000;

// Not auto-default, so focusing one of these buttons never makes it the dialog's default button
// for Enter.
QPushButton* button(std::u16string_view text, const char* name) {
    auto* control = new QPushButton(toQString(text));
    control->setObjectName(QString::fromLatin1(name));
    control->setAutoDefault(false);
    clickOnEnter(*control);
    return control;
}

/// The local files of a drop, in native form.
std::vector<std::u16string> droppedPaths(const QMimeData& data) {
    std::vector<std::u16string> paths;
    // Anything that is not a local file, such as a web address, is left out; an empty result makes
    // `eventFilter` turn the drag away.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(toU16(QDir::toNativeSeparators(url.toLocalFile())));
    return paths;
}

} // namespace

// `m_logic` is declared last, so it is built after every control it may touch.
frmBatch::frmBatch(const QStringList& packs, const QString& outputFolder, QWidget* parent,
                   FileSystem& fileSystem)
    : QDialog(parent), m_lstPacks(new QTreeWidget),
      m_cmdAdd(button(texts::AddPackButton, "cmdAdd")),
      m_cmdAddFolder(button(texts::AddFolderButton, "cmdAddFolder")),
      m_chkSubfolders(new QCheckBox(toQString(texts::SubfoldersCheck))),
      m_cmdRemove(button(texts::RemovePackButton, "cmdRemove")), m_txtOutput(new QLineEdit),
      m_cmdBrowse(button(texts::BrowseButton, "cmdBrowse")), m_chkSkip(new QCheckBox),
      m_txtSkip(new QLineEdit), m_barBatch(new QProgressBar),
      m_cmdOpenOut(button(texts::OpenOutputButton, "cmdOpenOut")),
      m_cmdExtract(button(texts::ExtractButton, "cmdExtract")),
      m_cmdAbort(button(texts::AbortButton, "cmdAbort")),
      m_logic(*this, toU16(initialOutputFolder()), fileSystem) {
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(toQString(texts::BatchTitle));
    resize(640, 440);

    m_lstPacks->setObjectName(QStringLiteral("lstPacks"));
    m_lstPacks->setColumnCount(2);
    m_lstPacks->setHeaderLabels({toQString(texts::PackColumn), toQString(texts::StateColumn)});
    m_lstPacks->setRootIsDecorated(false);
    m_lstPacks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A long path loses its start rather than the file name at its end.
    m_lstPacks->setTextElideMode(Qt::ElideLeft);
    m_lstPacks->header()->setStretchLastSection(false);
    m_lstPacks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The state column holds a failure's message whole; the pack's path takes the rest.
    m_lstPacks->setColumnWidth(
        1, fontMetrics().horizontalAdvance(QStringLiteral("失敗: ファイルアクセスエラーです。")) +
               2 * fontMetrics().horizontalAdvance(QStringLiteral("00")));
    // Drag and drop events arrive at the viewport, not at the tree itself, so the filter watches
    // the viewport.
    m_lstPacks->viewport()->setAcceptDrops(true);
    m_lstPacks->viewport()->installEventFilter(this);

    m_txtOutput->setObjectName(QStringLiteral("txtOutput"));
    m_txtOutput->setMaxLength(PathFieldLength);
    // Set before the `textChanged` connection is made, so this text does not call the logic before
    // `load`.
    m_txtOutput->setText(outputFolder);
    m_chkSubfolders->setObjectName(QStringLiteral("chkSubfolders"));
    m_chkSkip->setObjectName(QStringLiteral("chkSkip"));
    m_chkSkip->setToolTip(toQString(texts::SkipCheckTip));
    m_txtSkip->setObjectName(QStringLiteral("txtSkip"));
    m_txtSkip->setMaxLength(SkipLength);
    m_txtSkip->setText(QStringLiteral("0"));
    // Five zeros wide, one more than the four characters the field takes, with room for the frame.
    m_txtSkip->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_barBatch->setObjectName(QStringLiteral("barBatch"));
    m_barBatch->setRange(0, BarSteps);
    m_barBatch->setValue(0);
    m_cmdBrowse->setToolTip(toQString(texts::BrowseFolderTip));
    m_cmdExtract->setToolTip(toQString(texts::ExtractTip));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_cmdAdd);
    listButtons->addWidget(m_cmdAddFolder);
    listButtons->addWidget(m_chkSubfolders);
    listButtons->addWidget(m_cmdRemove);
    listButtons->addStretch();
    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel(toQString(texts::FolderLabel)));
    folder->addWidget(m_txtOutput, 1);
    folder->addWidget(m_cmdBrowse);
    auto* skip = new QHBoxLayout;
    skip->addWidget(m_chkSkip);
    skip->addWidget(new QLabel(toQString(texts::SkipBefore)));
    skip->addWidget(m_txtSkip);
    skip->addWidget(new QLabel(toQString(texts::SkipAfter)));
    skip->addStretch();
    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(m_cmdOpenOut);
    runButtons->addStretch();
    runButtons->addWidget(m_cmdExtract);
    runButtons->addWidget(m_cmdAbort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstPacks, 1);
    layout->addLayout(listButtons);
    layout->addLayout(folder);
    layout->addLayout(skip);
    layout->addWidget(m_barBatch);
    layout->addLayout(runButtons);

    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { m_logic.addClicked(); });
    connect(m_cmdAddFolder, &QPushButton::clicked, this, [this] { m_logic.addFolderClicked(); });
    connect(m_cmdRemove, &QPushButton::clicked, this, [this] { m_logic.removeClicked(); });
    connect(m_cmdBrowse, &QPushButton::clicked, this, [this] { m_logic.browseClicked(); });
    connect(m_cmdExtract, &QPushButton::clicked, this, [this] { m_logic.extractClicked(); });
    connect(m_cmdAbort, &QPushButton::clicked, this, [this] { m_logic.abortClicked(); });
    connect(m_cmdOpenOut, &QPushButton::clicked, this, [this] { m_logic.openOutputClicked(); });
    // The new state is not passed on; the logic reads it back through `skipChecked`.
    connect(m_chkSkip, &QCheckBox::toggled, this, [this] { m_logic.skipClicked(); });
    connect(m_lstPacks, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_logic.selectionOrFolderChanged(); });
    connect(m_txtOutput, &QLineEdit::textChanged, this,
            [this] { m_logic.selectionOrFolderChanged(); });

    std::vector<std::u16string> given;
    for (const QString& pack : packs)
        given.push_back(toU16(pack));
    // The given paths, converted to UTF-16, go to the logic, which decides what the list shows
    // from them.
    m_logic.load(given);
    m_lstPacks->setFocus();
    // Centred while still hidden; the watcher centres the window again once the window manager has
    // framed it.
    ScreenCentring::centre(*this);
}

frmBatch::~frmBatch() = default;

// Abort has no case body of its own: it, and any value outside the enumeration, falls through to
// the abort button, so every call returns a widget.
QWidget* frmBatch::control(BatchInput which) const {
    switch (which) {
    case BatchInput::List:
        return m_lstPacks;
    case BatchInput::Add:
        return m_cmdAdd;
    case BatchInput::AddFolder:
        return m_cmdAddFolder;
    case BatchInput::Subfolders:
        return m_chkSubfolders;
    case BatchInput::Remove:
        return m_cmdRemove;
    case BatchInput::OutputFolder:
        return m_txtOutput;
    case BatchInput::Browse:
        return m_cmdBrowse;
    case BatchInput::SkipCheck:
        return m_chkSkip;
    case BatchInput::SkipCount:
        return m_txtSkip;
    case BatchInput::OpenOutput:
        return m_cmdOpenOut;
    case BatchInput::Extract:
        return m_cmdExtract;
    case BatchInput::Abort:
        break;
    }
    return m_cmdAbort;
}

std::vector<std::u16string> frmBatch::packPaths() const {
    std::vector<std::u16string> paths;
    // Rows are read top to bottom, so index n here is row n for `selectPack` and `showProgress`.
    for (int row = 0; row < m_lstPacks->topLevelItemCount(); ++row)
        paths.push_back(toU16(m_lstPacks->topLevelItem(row)->text(0)));
    return paths;
}

void frmBatch::appendPacks(const std::vector<std::u16string>& packs) {
    for (const std::u16string& pack : packs)
        new QTreeWidgetItem(m_lstPacks, {toQString(pack), QString()});
}

void frmBatch::removeSelectedPacks() {
    // Deleting an item also takes it out of the tree.
    qDeleteAll(m_lstPacks->selectedItems());
}

bool frmBatch::anyPackSelected() const {
    return !m_lstPacks->selectedItems().isEmpty();
}

void frmBatch::selectPack(std::size_t row) {
    m_lstPacks->setCurrentItem(m_lstPacks->topLevelItem(static_cast<int>(row)));
}

void frmBatch::showProgress(const std::vector<std::u16string>& rowStates, double fraction) {
    // A state for a row past the list's end is skipped, since `topLevelItem` gives null for it;
    // rows with no entry in `rowStates` keep their text.
    for (std::size_t row = 0; row < rowStates.size(); ++row)
        if (QTreeWidgetItem* item = m_lstPacks->topLevelItem(static_cast<int>(row)))
            item->setText(1, toQString(rowStates[row]));
    // The conversion truncates: a fraction of 0.4567 shows as 456 of 1000.
    m_barBatch->setValue(static_cast<int>(fraction * BarSteps));
}

std::u16string frmBatch::outputFolderText() const {
    return toU16(m_txtOutput->text());
}

void frmBatch::setOutputFolderText(std::u16string_view text) {
    m_txtOutput->setText(toQString(text));
}

bool frmBatch::subfoldersChecked() const {
    return m_chkSubfolders->isChecked();
}

bool frmBatch::skipChecked() const {
    return m_chkSkip->isChecked();
}

std::u16string frmBatch::skipText() const {
    return toU16(m_txtSkip->text());
}

void frmBatch::enable(BatchInput which, bool enabled) {
    control(which)->setEnabled(enabled);
}

void frmBatch::focus(BatchInput which) {
    control(which)->setFocus();
}

void frmBatch::setAbortCaption(std::u16string_view caption) {
    m_cmdAbort->setText(toQString(caption));
}

MessageAnswer frmBatch::showMessage(MessageKind kind, std::u16string_view text) {
    return dialogs().showMessage(this, kind, toQString(text));
}

std::u16string frmBatch::chooseFolder(std::u16string_view title) {
    return toU16(dialogs().chooseFolder(this, toQString(title)));
}

std::u16string frmBatch::chooseOpenFile(const OpenFileRequest& request) {
    return toU16(dialogs().chooseOpenFile(this, request));
}

void frmBatch::openFolder(const std::u16string& folder) {
    // The folder becomes a file URL, so spaces and other characters that are not ASCII are encoded
    // for `openUrl`.
    dialogs().openUrl(QUrl::fromLocalFile(toQString(folder)).toString());
}

// Queued with the window as context, so a call from any thread runs `update` later, in the event
// loop of the window's thread.
void frmBatch::wake() {
    QMetaObject::invokeMethod(
        this, [this] { m_logic.update(); }, Qt::QueuedConnection);
}

bool frmBatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_lstPacks->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Both events are `QDragMoveEvent`s (`QDragEnterEvent` derives from it), so one cast fits
        // both.
        auto& drag = static_cast<QDragMoveEvent&>(*event);
        if (m_logic.running() || droppedPaths(*drag.mimeData()).empty())
            drag.ignore();
        else
            drag.acceptProposedAction();
        // Taken here in each case, so the viewport's own drag handling never runs.
        return true;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        // A drop during a run is swallowed without being accepted, and the logic never sees it.
        if (!m_logic.running()) {
            drop.acceptProposedAction();
            m_logic.dropped(droppedPaths(*drop.mimeData()));
        }
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmBatch::reject() {
    // Esc and the close box wait for the batch: its abort button ends it.
    if (m_logic.mayClose())
        QDialog::reject();
}

void frmBatch::closeEvent(QCloseEvent* event) {
    // The close box and `close()` come here; an ignored event keeps the window open.
    if (m_logic.mayClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace echorift
