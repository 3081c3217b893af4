#include "ui/qt/frmContents.h"

#include "ui/EntrySound.h"
#include "ui/PackContents.h"
#include "ui/WindowTexts.h"
#include "ui/qt/ContentsModel.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/QtText.h"
#include "ui/qt/ScreenCentring.h"
#include "ui/qt/SoundOutputs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace echorift {

frmContents::frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent)
    : QDialog(parent), m_packPath(packPath), m_extract(std::move(extract)),
      m_lstEntries(new QTableView(this)), m_cmdPlay(new QPushButton(toQString(texts::PlayButton))),
      m_cmdStop(new QPushButton(toQString(texts::StopButton))),
      m_cmdExtract(new QPushButton(toQString(texts::ExtractSelectedButton))),
      m_playback(soundOutput(), [this] { showPlayback(); }) {
    setObjectName(QStringLiteral("frmContents"));
    resize(640, 420);

    PackContents contents = readPackContents(toU16(packPath));
    setWindowTitle(toQString(contentsTitle(toU16(packPath), contents.partial)));
    const std::vector<std::u16string> formats = distinctFormatTexts(contents.rows);
    m_hasContents = contents.failure.empty() || !contents.rows.empty();
    if (!contents.failure.empty())
        dialogs().showMessage(parent, MessageKind::Error, toQString(contents.failure));
    m_model = new ContentsModel(std::move(contents.rows), this);

    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setModel(m_model);
    m_lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrows, Home and End move within the list.
    m_lstEntries->setTabKeyNavigation(false);
    m_lstEntries->installEventFilter(this);
    m_lstEntries->setSortingEnabled(true);
    m_lstEntries->sortByColumn(0, Qt::AscendingOrder);
    m_lstEntries->verticalHeader()->hide();
    m_lstEntries->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The name takes what room is left; no column runs past the window's edge.
    m_lstEntries->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Measuring 20,000 rows' contents would cost more than the listing itself: the numbers get
    // fixed widths, the format column its few distinct texts.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_lstEntries->setColumnWidth(0, 7 * digit);
    m_lstEntries->setColumnWidth(2, 14 * digit);
    int widestFormat = fontMetrics().horizontalAdvance(QStringLiteral("PCM 44100Hz 16bit 2ch"));
    for (const std::u16string& format : formats)
        widestFormat = std::max(widestFormat, fontMetrics().horizontalAdvance(toQString(format)));
    m_lstEntries->setColumnWidth(3, widestFormat + 2 * digit);

    m_cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    m_cmdStop->setObjectName(QStringLiteral("cmdStop"));
    m_cmdExtract->setObjectName(QStringLiteral("cmdExtract"));
    for (QPushButton* button : {m_cmdPlay, m_cmdStop, m_cmdExtract}) {
        button->setAutoDefault(false);
        clickOnEnter(*button);
        button->setMinimumWidth(button->sizeHint().width() + fontMetrics().height());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdPlay);
    buttons->addWidget(m_cmdStop);
    buttons->addStretch();
    buttons->addWidget(m_cmdExtract);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstEntries);
    layout->addLayout(buttons);

    ScreenCentring::centre(*this);

    connect(m_cmdPlay, &QPushButton::clicked, this, &frmContents::cmdPlay_Click);
    connect(m_cmdStop, &QPushButton::clicked, this, &frmContents::cmdStop_Click);
    connect(m_cmdExtract, &QPushButton::clicked, this, &frmContents::cmdExtract_Click);
    connect(m_lstEntries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmContents::updateButtons);
    connect(m_lstEntries, &QTableView::doubleClicked, this, &frmContents::cmdPlay_Click);
    updateButtons();
    showPlayback();
}

frmContents::~frmContents() = default;

void frmContents::done(int result) {
    m_playback.stop();
    showPlayback();
    QDialog::done(result);
}

void frmContents::showPlayback() {
    m_model->setPlayingEntry(m_playback.playingEntry());
    m_cmdStop->setEnabled(m_playback.playingEntry().has_value());
}

void frmContents::updateButtons() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    const bool oneRiff = rows.size() == 1 && m_model->row(rows.front().row()).riff;
    m_cmdPlay->setEnabled(oneRiff);
    m_cmdExtract->setEnabled(!rows.isEmpty());
}

bool frmContents::eventFilter(QObject* watched, QEvent* event) {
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
    const std::u16string failure = m_playback.play(toU16(m_packPath), m_model->row(row));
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

} // namespace echorift
