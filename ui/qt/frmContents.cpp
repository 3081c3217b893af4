#include "ui/qt/frmContents.h"

#include "ui/contents/PackContents.h"
#include "ui/editor/EditCommands.h"
#include "ui/playback/EntrySound.h"
#include "ui/qt/ContentsModel.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/Form2.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/qt/SoundOutputs.h"
#include "ui/text/WindowTexts.h"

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
#include <vector>

namespace echorift {

frmContents::frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent)
    : QDialog(parent), m_extract(std::move(extract)), m_lstEntries(new QTableView(this)),
      m_cmdPlay(new QPushButton(toQString(texts::PlayButton))),
      m_cmdStop(new QPushButton(toQString(texts::StopButton))),
      m_cmdReplace(new QPushButton(toQString(texts::ReplaceButton))),
      m_cmdUndo(new QPushButton(toQString(texts::UndoButton))),
      m_cmdExtract(new QPushButton(toQString(texts::ExtractSelectedButton))), m_mnuSaveAs(nullptr),
      m_playback(soundOutput(), [this] { showPlayback(); }) {
    setObjectName(QStringLiteral("frmContents"));
    resize(640, 420);

    m_model = new ContentsModel({}, this);
    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setModel(m_model);
    m_lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrows, Home and End move within the list.
    m_lstEntries->setTabKeyNavigation(false);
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
    loadPack(packPath);
    if (!m_lastFailure.isEmpty())
        dialogs().showMessage(parent, MessageKind::Error, m_lastFailure);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(toQString(texts::FileMenu));
    file->setObjectName(QStringLiteral("mnuFile"));
    m_mnuSaveAs = file->addAction(toQString(texts::SaveAsItem));
    m_mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));

    m_cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    m_cmdStop->setObjectName(QStringLiteral("cmdStop"));
    m_cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    m_cmdUndo->setObjectName(QStringLiteral("cmdUndo"));
    m_cmdExtract->setObjectName(QStringLiteral("cmdExtract"));
    for (QPushButton* button : {m_cmdPlay, m_cmdStop, m_cmdReplace, m_cmdUndo, m_cmdExtract}) {
        button->setAutoDefault(false);
        clickOnEnter(*button);
        button->setMinimumWidth(button->sizeHint().width() + fontMetrics().height());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdPlay);
    buttons->addWidget(m_cmdStop);
    buttons->addSpacing(fontMetrics().height());
    buttons->addWidget(m_cmdReplace);
    buttons->addWidget(m_cmdUndo);
    buttons->addStretch();
    buttons->addWidget(m_cmdExtract);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_lstEntries);
    layout->addLayout(buttons);

    ScreenCentring::centre(*this);

    connect(m_cmdPlay, &QPushButton::clicked, this, &frmContents::cmdPlay_Click);
    connect(m_cmdStop, &QPushButton::clicked, this, &frmContents::cmdStop_Click);
    connect(m_cmdReplace, &QPushButton::clicked, this, &frmContents::cmdReplace_Click);
    connect(m_cmdUndo, &QPushButton::clicked, this, &frmContents::cmdUndo_Click);
    connect(m_cmdExtract, &QPushButton::clicked, this, &frmContents::cmdExtract_Click);
    connect(m_mnuSaveAs, &QAction::triggered, this, &frmContents::mnuSaveAs_Click);
    connect(m_lstEntries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmContents::updateButtons);
    connect(m_lstEntries, &QTableView::doubleClicked, this, &frmContents::cmdPlay_Click);
    updateButtons();
    showPlayback();
}

void frmContents::loadPack(const QString& packPath) {
    m_playback.stop();
    m_packPath = packPath;
    PackContents contents = readPackContents(toU16(packPath));
    setWindowTitle(toQString(contentsTitle(toU16(packPath), contents.partial)));
    m_hasContents = contents.failure.empty() || !contents.rows.empty();
    m_lastFailure = toQString(contents.failure);
    // Measuring 20,000 rows' contents would cost more than the listing itself: the numbers get
    // fixed widths, the format column its few distinct texts.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int widestFormat = fontMetrics().horizontalAdvance(QStringLiteral("PCM 44100Hz 16bit 2ch"));
    for (const std::u16string& format : distinctFormatTexts(contents.rows))
        widestFormat = std::max(widestFormat, fontMetrics().horizontalAdvance(toQString(format)));
    m_edits = std::make_unique<PackEdits>(toU16(packPath));
    m_model->setEdits(m_edits.get());
    m_model->setRows(std::move(contents.rows));
    m_lstEntries->sortByColumn(m_lstEntries->horizontalHeader()->sortIndicatorSection(),
                               m_lstEntries->horizontalHeader()->sortIndicatorOrder());
    m_lstEntries->setColumnWidth(0, 7 * digit);
    m_lstEntries->setColumnWidth(2, 14 * digit);
    m_lstEntries->setColumnWidth(3, widestFormat + 2 * digit);
}

frmContents::~frmContents() = default;

void frmContents::done(int result) {
    if (!mayDiscardMarks(*this, *m_edits))
        return;
    m_playback.stop();
    showPlayback();
    QDialog::done(result);
}

void frmContents::showPlayback() {
    m_model->setPlayingEntry(m_playback.playingEntry());
    m_cmdStop->setEnabled(m_playback.playingEntry().has_value());
}

std::vector<int> frmContents::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_lstEntries->selectionModel()->selectedRows())
        rows.push_back(index.row());
    return rows;
}

void frmContents::updateButtons() {
    const std::vector<int> rows = selectedRows();
    const bool one = rows.size() == 1;
    m_cmdPlay->setEnabled(one && m_edits->shownRow(m_model->row(rows.front())).riff);
    m_cmdReplace->setEnabled(one);
    m_cmdUndo->setEnabled(std::any_of(rows.begin(), rows.end(), [this](int row) {
        return m_edits->markOf(m_model->row(row).index) != nullptr;
    }));
    m_cmdExtract->setEnabled(!rows.empty());
    m_mnuSaveAs->setEnabled(!m_edits->empty());
}

bool frmContents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lstEntries->viewport())
        return dropOnList(event) || QDialog::eventFilter(watched, event);
    if (watched != m_lstEntries || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const int rowCount = m_model->rowCount();
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_lstEntries->currentIndex().isValid())
            playRow(m_lstEntries->currentIndex().row());
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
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

void frmContents::cmdPlay_Click() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    if (rows.size() == 1)
        playRow(rows.front().row());
}

void frmContents::playRow(int row) {
    const ContentsRow& listed = m_model->row(row);
    const std::u16string failure =
        m_playback.play(m_edits->soundSource(listed), m_edits->shownRow(listed));
    showPlayback();
    if (!failure.empty())
        dialogs().showMessage(this, MessageKind::Error, toQString(failure));
}

void frmContents::cmdStop_Click() {
    m_playback.stop();
    showPlayback();
}

void frmContents::cmdExtract_Click() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    EntrySelection chosen;
    for (const QModelIndex& index : rows)
        chosen.addIndex(m_model->row(index.row()).index);
    m_playback.stop();
    showPlayback();
    m_extract(chosen);
}

void frmContents::cmdReplace_Click() {
    const std::vector<int> rows = selectedRows();
    if (rows.size() == 1)
        replaceEntry(*this, *m_edits, m_model->row(rows.front()));
}

void frmContents::cmdUndo_Click() {
    std::vector<std::int32_t> entries;
    for (const int row : selectedRows())
        entries.push_back(m_model->row(row).index);
    undoReplacements(*this, *m_edits, entries);
}

void frmContents::mnuSaveAs_Click() {
    m_playback.stop();
    showPlayback();
    saveEdits(*this, *m_edits);
}

bool frmContents::dropOnList(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto& drop = static_cast<QDropEvent&>(*event);
    const QList<QUrl> urls = drop.mimeData()->urls();
    const QModelIndex index = m_lstEntries->indexAt(drop.position().toPoint());
    if (urls.size() != 1 || !urls.front().isLocalFile() || !index.isValid()) {
        drop.ignore();
        return true;
    }
    drop.acceptProposedAction();
    if (type == QEvent::Drop)
        replaceEntry(*this, *m_edits, m_model->row(index.row()),
                     toU16(QDir::toNativeSeparators(urls.front().toLocalFile())));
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

std::optional<PackFailure> frmContents::runSave(SaveRun& save) {
    // The progress window takes the input while the save runs.
    setEnabled(false);
    Form2::Save(save, this);
    setEnabled(true);
    return save.failure();
}

void frmContents::showMarks() {
    // What plays may no longer be what the row holds.
    m_playback.stop();
    showPlayback();
    m_model->marksChanged();
    updateButtons();
}

void frmContents::openPack(const std::u16string& path) {
    loadPack(toQString(path));
    if (!m_lastFailure.isEmpty())
        dialogs().showMessage(this, MessageKind::Error, m_lastFailure);
    updateButtons();
    showPlayback();
}

} // namespace echorift
