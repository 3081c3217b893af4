#pragma once

#include "platform/FileSystem.h"
#include "ui/batch/BatchCommand.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace echorift {

/// The batch window: a list of packs, the output folder and the skip option, and a run of every
/// pack with each one's state, a bar for the whole batch, an abort button and a summary.
class frmBatch final : public QDialog, private BatchWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmBatch)

public:
    /// Lists `packs` (files, and folders, which give their packs), with `outputFolder` in the
    /// folder's field; the batch reads and writes through `fileSystem`.
    frmBatch(const QStringList& packs, const QString& outputFolder, QWidget* parent = nullptr,
             FileSystem& fileSystem = localFileSystem());
    ~frmBatch() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::u16string> packPaths() const override;
    std::u16string outputFolder() const override;
    std::u16string defaultOutputFolder() const override;
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override;
    void focusOutputFolder() override;
    void focusPack(std::optional<std::size_t> row) override;
    void setRunning(bool running) override;
    void showAborting() override;
    void showProgress(const std::vector<std::u16string>& rowStates, double fraction) override;
    void wake() override;

    void addPacks(const QStringList& paths);
    void cmdAdd_Click();
    void cmdAddFolder_Click();
    void cmdRemove_Click();
    void cmdBrowse_Click();
    void cmdExtract_Click();
    void cmdOpenOut_Click();
    void updateButtons();

    QTreeWidget* m_lstPacks;     ///< the packs and their states
    QPushButton* m_cmdAdd;       ///< adds a pack
    QPushButton* m_cmdAddFolder; ///< adds a folder's packs
    QPushButton* m_cmdRemove;    ///< removes the selected packs
    QLineEdit* m_txtOutput;      ///< output folder
    QPushButton* m_cmdBrowse;    ///< chooses the output folder
    QCheckBox* m_chkSkip;        ///< skips the first entries of each pack: enables `txtSkip`
    QLineEdit* m_txtSkip;        ///< skip count
    QProgressBar* m_barBatch;    ///< how far the whole batch has come
    QPushButton* m_cmdOpenOut;   ///< opens the output folder
    QPushButton* m_cmdExtract;   ///< starts the batch
    QPushButton* m_cmdAbort;     ///< ends the batch after the entries in hand
    BatchCommand m_command;
};

} // namespace echorift
