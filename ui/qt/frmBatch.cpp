#include "ui/qt/frmBatch.h"

#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/EnterClicks.h"
#include "ui/qt/Module1.h"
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

constexpr int SkipLength = 4;
constexpr int BarSteps = 1000;

QPushButton* button(std::u16string_view text, const char* name) {
    auto* control = new QPushButton(toQString(text));
    control->setObjectName(QString::fromLatin1(name));
    control->setAutoDefault(false);
    clickOnEnter(*control);
    return control;
}

/// The local files of a drop, in native form.
QStringList droppedPaths(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    return paths;
}

} // namespace

frmBatch::frmBatch(const QStringList& packs, const QString& outputFolder, QWidget* parent,
                   FileSystem& fileSystem)
    : QDialog(parent), m_lstPacks(new QTreeWidget),
      m_cmdAdd(button(texts::AddPackButton, "cmdAdd")),
      m_cmdAddFolder(button(texts::AddFolderButton, "cmdAddFolder")),
      m_cmdRemove(button(texts::RemovePackButton, "cmdRemove")), m_txtOutput(new QLineEdit),
      m_cmdBrowse(button(texts::BrowseButton, "cmdBrowse")), m_chkSkip(new QCheckBox),
      m_txtSkip(new QLineEdit), m_barBatch(new QProgressBar),
      m_cmdOpenOut(button(texts::OpenOutputButton, "cmdOpenOut")),
      m_cmdExtract(button(texts::ExtractButton, "cmdExtract")),
      m_cmdAbort(button(texts::AbortButton, "cmdAbort")), m_command(*this, fileSystem) {
    setObjectName(QStringLiteral("frmBatch"));
    setWindowTitle(toQString(texts::BatchTitle));
    resize(640, 440);

    m_lstPacks->setObjectName(QStringLiteral("lstPacks"));
    m_lstPacks->setColumnCount(2);
    m_lstPacks->setHeaderLabels({toQString(texts::PackColumn), toQString(texts::StateColumn)});
    m_lstPacks->setRootIsDecorated(false);
    m_lstPacks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstPacks->setTextElideMode(Qt::ElideLeft);
    m_lstPacks->header()->setStretchLastSection(false);
    m_lstPacks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The state column holds a failure's message whole; the pack's path takes the rest.
    m_lstPacks->setColumnWidth(
        1, fontMetrics().horizontalAdvance(QStringLiteral("失敗: ファイルアクセスエラーです。")) +
               2 * fontMetrics().horizontalAdvance(QStringLiteral("00")));
    m_lstPacks->viewport()->setAcceptDrops(true);
    m_lstPacks->viewport()->installEventFilter(this);

    m_txtOutput->setObjectName(QStringLiteral("txtOutput"));
    m_txtOutput->setMaxLength(PathFieldLength);
    m_txtOutput->setText(outputFolder);
    m_chkSkip->setObjectName(QStringLiteral("chkSkip"));
    m_chkSkip->setToolTip(toQString(texts::SkipCheckTip));
    m_txtSkip->setObjectName(QStringLiteral("txtSkip"));
    m_txtSkip->setMaxLength(SkipLength);
    m_txtSkip->setText(QStringLiteral("0"));
    m_txtSkip->setEnabled(false);
    m_txtSkip->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_barBatch->setObjectName(QStringLiteral("barBatch"));
    m_barBatch->setRange(0, BarSteps);
    m_barBatch->setValue(0);
    m_cmdBrowse->setToolTip(toQString(texts::BrowseFolderTip));
    m_cmdExtract->setToolTip(toQString(texts::ExtractTip));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_cmdAdd);
    listButtons->addWidget(m_cmdAddFolder);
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

    connect(m_cmdAdd, &QPushButton::clicked, this, &frmBatch::cmdAdd_Click);
    connect(m_cmdAddFolder, &QPushButton::clicked, this, &frmBatch::cmdAddFolder_Click);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmBatch::cmdRemove_Click);
    connect(m_cmdBrowse, &QPushButton::clicked, this, &frmBatch::cmdBrowse_Click);
    connect(m_cmdExtract, &QPushButton::clicked, this, &frmBatch::cmdExtract_Click);
    connect(m_cmdAbort, &QPushButton::clicked, this, [this] { m_command.abort(); });
    connect(m_cmdOpenOut, &QPushButton::clicked, this, &frmBatch::cmdOpenOut_Click);
    connect(m_chkSkip, &QCheckBox::toggled, m_txtSkip, &QLineEdit::setEnabled);
    connect(m_lstPacks, &QTreeWidget::itemSelectionChanged, this, &frmBatch::updateButtons);
    connect(m_txtOutput, &QLineEdit::textChanged, this, &frmBatch::updateButtons);

    addPacks(packs);
    setRunning(false);
    m_lstPacks->setFocus();
    ScreenCentring::centre(*this);
}

frmBatch::~frmBatch() = default;

std::vector<std::u16string> frmBatch::packPaths() const {
    std::vector<std::u16string> paths;
    for (int row = 0; row < m_lstPacks->topLevelItemCount(); ++row)
        paths.push_back(toU16(m_lstPacks->topLevelItem(row)->text(0)));
    return paths;
}

std::u16string frmBatch::outputFolder() const {
    return trimSpaces(toU16(m_txtOutput->text()));
}

std::u16string frmBatch::defaultOutputFolder() const {
    return toU16(initialOutputFolder());
}

MessageAnswer frmBatch::showMessage(MessageKind kind, std::u16string_view text) {
    return dialogs().showMessage(this, kind, toQString(text));
}

void frmBatch::focusOutputFolder() {
    m_txtOutput->setFocus();
}

void frmBatch::focusPack(std::optional<std::size_t> row) {
    m_lstPacks->setFocus();
    if (row)
        m_lstPacks->setCurrentItem(m_lstPacks->topLevelItem(static_cast<int>(*row)));
}

void frmBatch::setRunning(bool running) {
    for (QWidget* input : std::initializer_list<QWidget*>{m_cmdAdd, m_cmdAddFolder, m_txtOutput,
                                                          m_cmdBrowse, m_chkSkip, m_cmdExtract})
        input->setEnabled(!running);
    m_txtSkip->setEnabled(!running && m_chkSkip->isChecked());
    m_cmdAbort->setText(toQString(texts::AbortButton));
    m_cmdAbort->setEnabled(running);
    updateButtons();
    (running ? m_cmdAbort : m_cmdExtract)->setFocus();
}

void frmBatch::showAborting() {
    m_cmdAbort->setText(toQString(texts::AbortingButton));
    m_cmdAbort->setEnabled(false);
}

void frmBatch::showProgress(const std::vector<std::u16string>& rowStates, double fraction) {
    for (std::size_t row = 0; row < rowStates.size(); ++row)
        if (QTreeWidgetItem* item = m_lstPacks->topLevelItem(static_cast<int>(row)))
            item->setText(1, toQString(rowStates[row]));
    m_barBatch->setValue(static_cast<int>(fraction * BarSteps));
}

void frmBatch::wake() {
    QMetaObject::invokeMethod(
        this, [this] { m_command.update(); }, Qt::QueuedConnection);
}

void frmBatch::addPacks(const QStringList& paths) {
    std::vector<std::u16string> given;
    for (const QString& path : paths)
        given.push_back(toU16(path));
    for (const std::u16string& pack : packsToAdd(packPaths(), given))
        new QTreeWidgetItem(m_lstPacks, {toQString(pack), QString()});
    updateButtons();
}

void frmBatch::cmdAdd_Click() {
    const QString path = Module1::ShowOpenFileDialog(this, packFileRequest({}).filters,
                                                     QDir::toNativeSeparators(QDir::currentPath()));
    if (!path.isEmpty())
        addPacks({path});
}

void frmBatch::cmdAddFolder_Click() {
    const QString folder = dialogs().chooseFolder(this, toQString(texts::FolderTitle));
    if (!folder.isEmpty())
        addPacks({folder});
}

void frmBatch::cmdRemove_Click() {
    qDeleteAll(m_lstPacks->selectedItems());
    updateButtons();
}

void frmBatch::cmdBrowse_Click() {
    const QString folder =
        toQString(trimSpaces(toU16(dialogs().chooseFolder(this, toQString(texts::FolderTitle)))));
    if (!folder.isEmpty())
        m_txtOutput->setText(folder);
}

void frmBatch::cmdExtract_Click() {
    m_command.start(skipCountToRun(m_chkSkip->isChecked(), toU16(m_txtSkip->text())));
}

void frmBatch::cmdOpenOut_Click() {
    const std::optional<std::u16string> folder = batchFolderToOpen(*this);
    updateButtons();
    if (folder)
        dialogs().openUrl(QUrl::fromLocalFile(toQString(*folder)).toString());
}

void frmBatch::updateButtons() {
    const bool running = m_command.running();
    m_cmdRemove->setEnabled(!running && !m_lstPacks->selectedItems().isEmpty());
    m_cmdOpenOut->setEnabled(!running && batchFolderToOpen(*this).has_value());
}

bool frmBatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_lstPacks->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = static_cast<QDragMoveEvent&>(*event);
        if (m_command.running() || droppedPaths(*drag.mimeData()).isEmpty())
            drag.ignore();
        else
            drag.acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        if (!m_command.running()) {
            drop.acceptProposedAction();
            addPacks(droppedPaths(*drop.mimeData()));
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
    if (!m_command.running())
        QDialog::reject();
}

void frmBatch::closeEvent(QCloseEvent* event) {
    if (m_command.running())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace echorift
