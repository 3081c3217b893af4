#include "ui/qt/frmContents.h"

#include "ui/EntrySound.h"
#include "ui/WindowTexts.h"
#include "ui/qt/ContentsModel.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/QtText.h"
#include "ui/qt/SoundOutputs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace echorift {

frmContents::frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent)
    : QDialog(parent), m_packPath(packPath), m_extract(std::move(extract)),
      m_lstEntries(new QTableView(this)), m_cmdPlay(new QPushButton(toQString(texts::PlayButton))),
      m_cmdStop(new QPushButton(toQString(texts::StopButton))),
      m_cmdExtract(new QPushButton(toQString(texts::ExtractSelectedButton))) {
    setObjectName(QStringLiteral("frmContents"));
    setWindowTitle(toQString(texts::ContentsTitle) + QStringLiteral(" - ") + packPath);
    resize(640, 420);

    PackContents contents = readPackContents(toU16(packPath));
    m_hasContents = contents.failure.empty() || !contents.rows.empty();
    if (!contents.failure.empty())
        dialogs().showMessage(parent, MessageKind::Error, toQString(contents.failure));
    m_model = new ContentsModel(std::move(contents.rows), this);

    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setModel(m_model);
    m_lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstEntries->setSortingEnabled(true);
    m_lstEntries->sortByColumn(0, Qt::AscendingOrder);
    m_lstEntries->verticalHeader()->hide();
    m_lstEntries->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The name takes what room is left; no column runs past the window's edge.
    m_lstEntries->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Fixed widths: measuring 20,000 rows' contents would cost more than the listing itself.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_lstEntries->setColumnWidth(0, 7 * digit);
    m_lstEntries->setColumnWidth(2, 11 * digit);
    m_lstEntries->setColumnWidth(
        3, fontMetrics().horizontalAdvance(QStringLiteral("IEEE float 192000Hz 32bit 8ch")) +
               2 * digit);

    m_cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    m_cmdStop->setObjectName(QStringLiteral("cmdStop"));
    m_cmdExtract->setObjectName(QStringLiteral("cmdExtract"));
    for (QPushButton* button : {m_cmdPlay, m_cmdStop, m_cmdExtract}) {
        button->setAutoDefault(false);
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

    connect(m_cmdPlay, &QPushButton::clicked, this, &frmContents::cmdPlay_Click);
    connect(m_cmdStop, &QPushButton::clicked, this, &frmContents::cmdStop_Click);
    connect(m_cmdExtract, &QPushButton::clicked, this, &frmContents::cmdExtract_Click);
    connect(m_lstEntries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmContents::updateButtons);
    connect(m_lstEntries, &QTableView::doubleClicked, this, &frmContents::cmdPlay_Click);
    updateButtons();
}

frmContents::~frmContents() {
    soundOutput().stop();
}

void frmContents::done(int result) {
    soundOutput().stop();
    QDialog::done(result);
}

void frmContents::updateButtons() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    const bool oneRiff = rows.size() == 1 && m_model->row(rows.front().row()).riff;
    m_cmdPlay->setEnabled(oneRiff);
    m_cmdExtract->setEnabled(!rows.isEmpty());
}

void frmContents::cmdPlay_Click() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const std::u16string_view failure =
        playEntry(toU16(m_packPath), m_model->row(rows.front().row()), soundOutput());
    if (!failure.empty())
        dialogs().showMessage(this, MessageKind::Error, toQString(failure));
}

void frmContents::cmdStop_Click() {
    soundOutput().stop();
}

void frmContents::cmdExtract_Click() {
    const QModelIndexList rows = m_lstEntries->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    EntrySelection chosen;
    for (const QModelIndex& index : rows)
        chosen.addIndex(m_model->row(index.row()).index);
    soundOutput().stop();
    m_extract(chosen);
}

} // namespace echorift
