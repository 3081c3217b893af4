#pragma once

#include "platform/FileSystem.h"
#include "ui/batch/BatchWindowLogic.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace echorift {

/// The batch window: a list of packs, the output folder and the skip option, and a run of every
/// pack with each one's state, a bar for the whole batch, an abort button and a summary. What
/// its buttons do and when they take input is BatchWindowLogic's; this is its Qt side.
class frmBatch final : public QDialog, private BatchView {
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
    void appendPacks(const std::vector<std::u16string>& packs) override;
    void removeSelectedPacks() override;
    bool anyPackSelected() const override;
    void selectPack(std::size_t row) override;
    void showProgress(const std::vector<std::u16string>& rowStates, double fraction) override;
    std::u16string outputFolderText() const override;
    void setOutputFolderText(std::u16string_view text) override;
    bool skipChecked() const override;
    bool subfoldersChecked() const override;
    std::u16string skipText() const override;
    void enable(BatchInput control, bool enabled) override;
    void focus(BatchInput control) override;
    void setAbortCaption(std::u16string_view caption) override;
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override;
    std::u16string chooseFolder(std::u16string_view title) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    void openFolder(const std::u16string& folder) override;
    void wake() override;

    QWidget* control(BatchInput which) const;

    QTreeWidget* m_lstPacks;     ///< the packs and their states
    QPushButton* m_cmdAdd;       ///< adds a pack
    QPushButton* m_cmdAddFolder; ///< adds a folder's packs
    QCheckBox* m_chkSubfolders;  ///< takes a folder's subfolders too
    QPushButton* m_cmdRemove;    ///< removes the selected packs
    QLineEdit* m_txtOutput;      ///< output folder
    QPushButton* m_cmdBrowse;    ///< chooses the output folder
    QCheckBox* m_chkSkip;        ///< skips the first entries of each pack: enables `txtSkip`
    QLineEdit* m_txtSkip;        ///< skip count
    QProgressBar* m_barBatch;    ///< how far the whole batch has come
    QPushButton* m_cmdOpenOut;   ///< opens the output folder
    QPushButton* m_cmdExtract;   ///< starts the batch
    QPushButton* m_cmdAbort;     ///< ends the batch after the entries in hand
    /// Last, so that it goes first: a batch still running is stopped before its rows go.
    BatchWindowLogic m_logic;
};

} // namespace echorift
