/*
 * Shows a pack's entries in a sortable table and hands every button, menu item, key and drop to
 * the ContentsCommand m_contents or to the editor functions, which take m_contents.edits() as
 * their shared marks. Results come back through the ContentsWindow, EditorWindow and NewPackView
 * overrides: showRows and showCells refresh m_model, enableCommands sets the buttons, and the
 * dialog methods open message boxes and file choosers over this window. The table's rows are view
 * rows; m_contents.row(row) turns one into the entry the editor works on.
 */
#include "ui/qt/frmContents.h"

#include "ui/editor/EditCommands.h"
#include "ui/playback/SoundOutputs.h"
#include "ui/qt/ContentsModel.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/Form2.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/text/WindowTexts.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace echorift {

frmContents::frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent,
                         FileSystem& fileSystem)
    : QDialog(parent), m_extract(std::move(extract)), m_contents(*this, soundOutput(), fileSystem),
      m_lstEntries(new QTableView(this)), m_cmdPlay(new QPushButton(toQString(texts::PlayButton))),
      m_cmdStop(new QPushButton(toQString(texts::StopButton))),
      m_cmdReplace(new QPushButton(toQString(texts::ReplaceButton))),
      m_cmdUndo(new QPushButton(toQString(texts::UndoButton))),
      m_cmdAdd(new QPushButton(toQString(texts::AddEntryButton))),
      m_cmdRemove(new QPushButton(toQString(texts::RemoveEntryButton))),
      m_cmdRename(new QPushButton(toQString(texts::RenameEntryButton))),
      m_cmdExtract(new QPushButton(toQString(texts::ExtractSelectedButton))), m_mnuSaveAs(nullptr),
      m_mnuNewPack(nullptr) {
    setObjectName(QStringLiteral("frmContents"));
    resize(640, 420);
    // An empty string means the pack was read; a failure is shown over `parent`, as this dialog is
    // not visible yet, and the window is still built so that hasContents can report it.
    const std::u16string failure = m_contents.read(toU16(packPath));
    if (!failure.empty())
        dialogs().showMessage(parent, MessageKind::Error, toQString(failure));

    m_model = new ContentsModel(m_contents, this);
    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setModel(m_model);
    // A name typed in the table's editor goes through renameEntry with the model's row, so the
    // marks stay the one place a rename is kept.
    m_model->setRename([this](std::size_t row, const QString& name) {
        return renameEntry(*this, m_contents.edits(), m_contents.row(row), toU16(name));
    });
    m_lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Names are edited only through cmdRename_Click, whose explicit edit() call opens the editor
    // despite this setting.
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrows, Home and End move within the list.
    m_lstEntries->setTabKeyNavigation(false);
    // Keys are filtered on the view itself and drags on its viewport, which is where drag and drop
    // events arrive.
    m_lstEntries->installEventFilter(this);
    // A WAV file dropped on a row replaces that row's entry.
    m_lstEntries->viewport()->setAcceptDrops(true);
    m_lstEntries->viewport()->installEventFilter(this);
    m_lstEntries->setSortingEnabled(true);
    m_lstEntries->sortByColumn(0, Qt::AscendingOrder);
    m_lstEntries->verticalHeader()->hide();
    m_lstEntries->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The name takes what room is left; no column runs past the window's edge.
    m_lstEntries->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(toQString(texts::FileMenu));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_mnuNewPack = file->addAction(toQString(texts::NewPackItem));
    m_mnuNewPack->setObjectName(QStringLiteral("mnuNewPack"));
    m_mnuSaveAs = file->addAction(toQString(texts::SaveAsItem));
    m_mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));

    m_cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    m_cmdStop->setObjectName(QStringLiteral("cmdStop"));
    m_cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    m_cmdUndo->setObjectName(QStringLiteral("cmdUndo"));
    m_cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    m_cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    m_cmdRename->setObjectName(QStringLiteral("cmdRename"));
    m_cmdExtract->setObjectName(QStringLiteral("cmdExtract"));
    // With auto-default off, Enter is not taken by a default button; clickOnEnter makes Enter
    // click the button that has the focus. Each width gets one line height more than its hint,
    // e.g. a hint of 70 px and a 16 px font give 86 px.
    for (QPushButton* button : {m_cmdPlay, m_cmdStop, m_cmdReplace, m_cmdUndo, m_cmdAdd,
                                m_cmdRemove, m_cmdRename, m_cmdExtract}) {
        button->setAutoDefault(false);
        clickOnEnter(*button);
        button->setMinimumWidth(button->sizeHint().width() + fontMetrics().height());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdPlay);
    buttons->addWidget(m_cmdStop);
    // A gap of one line height sets the player's buttons apart from the editor's.
    buttons->addSpacing(fontMetrics().height());
    buttons->addWidget(m_cmdReplace);
    buttons->addWidget(m_cmdAdd);
    buttons->addWidget(m_cmdRemove);
    buttons->addWidget(m_cmdRename);
    buttons->addWidget(m_cmdUndo);
    // The stretch keeps Extract at the right edge.
    buttons->addStretch();
    buttons->addWidget(m_cmdExtract);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_lstEntries);
    layout->addLayout(buttons);

    // The callbacks reach m_model, every button and m_mnuSaveAs, so m_contents is shown only once
    // all of them exist.
    m_contents.show();
    ScreenCentring::centre(*this);

    connect(m_cmdPlay, &QPushButton::clicked, this, [this] { m_contents.playSelected(); });
    connect(m_cmdStop, &QPushButton::clicked, this, [this] { m_contents.stop(); });
    connect(m_cmdReplace, &QPushButton::clicked, this, &frmContents::cmdReplace_Click);
    connect(m_cmdUndo, &QPushButton::clicked, this, &frmContents::cmdUndo_Click);
    connect(m_cmdAdd, &QPushButton::clicked, this, &frmContents::cmdAdd_Click);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmContents::cmdRemove_Click);
    connect(m_cmdRename, &QPushButton::clicked, this, &frmContents::cmdRename_Click);
    connect(m_cmdExtract, &QPushButton::clicked, this, [this] { m_contents.extractSelected(); });
    connect(m_mnuSaveAs, &QAction::triggered, this, &frmContents::mnuSaveAs_Click);
    // Playback is stopped before the new-pack steps run; makeNewPack gets this window, whose
    // NewPackView methods appear at the end of this file.
    connect(m_mnuNewPack, &QAction::triggered, this, [this] {
        m_contents.stop();
        makeNewPack(*this);
    });
    // m_contents learns of each selection change and reads the selection back through
    // selectedRows.
    connect(m_lstEntries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_contents.selectionChanged(); });
    connect(m_lstEntries, &QTableView::doubleClicked, this, [this] { m_contents.playSelected(); });
}

frmContents::~frmContents() = default;

// Returns view row numbers in the selection model's order, not sorted, and empty when nothing is
// selected; rows select as a whole, so each row appears once.
std::vector<std::size_t> frmContents::selectedRows() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : m_lstEntries->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    return rows;
}

void frmContents::showRows(std::u16string_view title, std::size_t) {
    setWindowTitle(toQString(title));
    m_model->rowsReplaced();
    // Each column measured by its samples; the name takes what room is left, the length keeps
    // the header's width.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const ContentsColumn column :
         {ContentsColumn::Index, ContentsColumn::Size, ContentsColumn::Format}) {
        int width = 0;
        for (const std::u16string& sample : m_contents.widthSamples(column))
            width = std::max(width, fontMetrics().horizontalAdvance(toQString(sample)));
        m_lstEntries->setColumnWidth(static_cast<int>(column), width + 2 * digit);
    }
}

void frmContents::showCells() {
    m_model->cellsChanged();
}

void frmContents::enableCommands(const EnabledCommands& enabled) {
    m_cmdPlay->setEnabled(enabled.play);
    m_cmdStop->setEnabled(enabled.stop);
    m_cmdReplace->setEnabled(enabled.replace);
    m_cmdUndo->setEnabled(enabled.undo);
    m_cmdAdd->setEnabled(enabled.add);
    m_cmdRemove->setEnabled(enabled.remove);
    m_cmdRename->setEnabled(enabled.rename);
    m_cmdExtract->setEnabled(enabled.extract);
    m_mnuSaveAs->setEnabled(enabled.saveAs);
}

void frmContents::showFailure(std::u16string_view message) {
    dialogs().showMessage(this, MessageKind::Error, toQString(message));
}

// Passes the entries to the callback given to the constructor.
void frmContents::extractEntries(const EntrySelection& entries) {
    m_extract(entries);
}

// accept, reject and closing the window all end here; if mayDiscardMarks answers false the dialog
// stays open with its marks, otherwise playback stops before it closes.
void frmContents::done(int result) {
    if (!mayDiscardMarks(*this, m_contents.edits()))
        return;
    m_contents.stop();
    QDialog::done(result);
}

bool frmContents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lstEntries->viewport())
        return dropOnList(event) || QDialog::eventFilter(watched, event);
    // A key that a name's editor passes on is the editor's.
    if (watched != m_lstEntries || event->type() != QEvent::KeyPress ||
        QApplication::focusWidget() != m_lstEntries)
        return QDialog::eventFilter(watched, event);
    // From here on, the key was pressed while the list itself had the focus.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const int rowCount = m_model->rowCount();
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter plays the current row, the one with the focus, rather than the whole selection;
        // with no current row the key is still consumed.
        if (m_lstEntries->currentIndex().isValid())
            m_contents.playRow(static_cast<std::size_t>(m_lstEntries->currentIndex().row()));
        return true;
    case Qt::Key_Delete:
        // Delete is consumed even with nothing selected, where cmdRemove_Click does nothing.
        cmdRemove_Click();
        return true;
    case Qt::Key_F2:
        cmdRename_Click();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Only the bare keys are taken; with a modifier, or on an empty list, the view handles
        // them itself. With 5 rows, End makes row 4 current.
        if (rowCount > 0 && key.modifiers() == Qt::NoModifier) {
            const int row = key.key() == Qt::Key_Home ? 0 : rowCount - 1;
            m_lstEntries->setCurrentIndex(m_model->index(row, 0));
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmContents::cmdReplace_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    // Zero or several selected rows do nothing.
    if (rows.size() == 1)
        replaceEntry(*this, m_contents.edits(), m_contents.row(rows.front()));
}

void frmContents::cmdUndo_Click() {
    std::vector<std::int32_t> entries;
    // The editor works on entry indexes, so each view row is turned into its entry's index.
    for (const std::size_t row : selectedRows())
        entries.push_back(m_contents.row(row).index);
    undoReplacements(*this, m_contents.edits(), entries);
}

void frmContents::cmdAdd_Click() {
    // No selection is needed; the file is added after m_contents.lastEntry().
    addEntry(*this, m_contents.edits(), m_contents.lastEntry());
}

void frmContents::cmdRemove_Click() {
    std::vector<std::int32_t> entries;
    for (const std::size_t row : selectedRows())
        entries.push_back(m_contents.row(row).index);
    // Skipped when nothing is selected.
    if (!entries.empty())
        removeEntries(*this, m_contents.edits(), entries);
}

void frmContents::cmdRename_Click() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1)
        return;
    // The focus goes to the list first so that the editor opens there; the cell edited is the
    // row's Name column.
    m_lstEntries->setFocus();
    m_lstEntries->edit(
        m_model->index(static_cast<int>(rows.front()), static_cast<int>(ContentsColumn::Name)));
}

void frmContents::mnuSaveAs_Click() {
    // Playback stops before the pack is saved.
    m_contents.stop();
    saveEdits(*this, m_contents.edits());
}

// Consumes every drag-enter, drag-move and drop event. Every URL must be a local file, and a drop
// on a row must carry exactly one: two files dropped on row 3 are refused, while two files dropped
// below the last row are added in their order.
bool frmContents::dropOnList(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto& drop = static_cast<QDropEvent&>(*event);
    const QList<QUrl> urls = drop.mimeData()->urls();
    // The filter sits on the viewport, so the position is already in the coordinates indexAt
    // expects; below the last row the index is invalid.
    const QModelIndex index = m_lstEntries->indexAt(drop.position().toPoint());
    const bool local =
        !urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (!local || (index.isValid() && urls.size() != 1)) {
        drop.ignore();
        return true;
    }
    drop.acceptProposedAction();
    // Drag-enter and drag-move only accept or refuse; the edit happens on the drop.
    if (type != QEvent::Drop)
        return true;
    if (index.isValid()) {
        replaceEntry(*this, m_contents.edits(),
                     m_contents.row(static_cast<std::size_t>(index.row())),
                     toU16(QDir::toNativeSeparators(urls.front().toLocalFile())));
        return true;
    }
    for (const QUrl& url : urls)
        addEntry(*this, m_contents.edits(), m_contents.lastEntry(),
                 toU16(QDir::toNativeSeparators(url.toLocalFile())));
    return true;
}

MessageAnswer frmContents::showMessage(MessageKind kind, std::u16string_view text,
                                       std::u16string_view detail) {
    return dialogs().showMessage(this, kind, toQString(text), toQString(detail));
}

std::u16string frmContents::chooseOpenFile(const OpenFileRequest& request) {
    return toU16(dialogs().chooseOpenFile(this, request));
}

std::u16string frmContents::chooseSaveFile(const SaveFileRequest& request) {
    return toU16(dialogs().chooseSaveFile(this, request));
}

// Returns whatever Form2::Save reports, so the caller learns of a failure.
std::optional<PackFailure> frmContents::runSave(SaveRun& save) {
    // The progress window takes the input while the save runs.
    setEnabled(false);
    std::optional<PackFailure> failure = Form2::Save(save, this);
    setEnabled(true);
    return failure;
}

void frmContents::showMarks() {
    m_contents.marksChanged();
}

void frmContents::openPack(const std::u16string& path) {
    m_contents.openPack(path);
}

std::u16string frmContents::chooseNewPackFolder() {
    return toU16(dialogs().chooseFolder(this, toQString(texts::NewPackFolderTitle)));
}

bool frmContents::showNewPackPreview(const std::u16string& folder,
                                     const std::vector<NewPackPreviewRow>& rows, bool refused) {
    return dialogs().showNewPackPreview(this, toQString(folder), rows, refused);
}

// A new pack's file, save and failure reuse the editor's own dialog and save paths.
std::u16string frmContents::chooseNewPackFile(const SaveFileRequest& request) {
    return chooseSaveFile(request);
}

std::optional<PackFailure> frmContents::runNewPackSave(SaveRun& save) {
    return runSave(save);
}

void frmContents::showNewPackFailure(std::u16string_view text, std::u16string_view detail) {
    showMessage(MessageKind::Error, text, detail);
}

void frmContents::openNewPack(const std::u16string& path) {
    // If the marks are not to be discarded, the open pack stays as it is.
    if (mayDiscardMarks(*this, m_contents.edits()))
        m_contents.openPack(path);
}

} // namespace echorift
