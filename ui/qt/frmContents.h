#pragma once

#include "extract/EntrySelection.h"
#include "platform/FileSystem.h"
#include "ui/contents/ContentsCommand.h"
#include "ui/contents/ContentsWindow.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/NewPackCommand.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QPushButton;
class QTableView;

namespace echorift {

class ContentsModel;

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, extraction of the selected entries, and the pack's editor: entries marked to
/// be replaced by files, added, removed or renamed, saved as a new pack. What it does is
/// ContentsCommand's and the editor's (ui/editor/); the window passes its events on and shows what
/// comes back.
class frmContents final : public QDialog,
                          public ContentsWindow,
                          public EditorWindow,
                          public NewPackView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmContents)

public:
    /// Extracts the chosen entries as the main window's extract button would.
    using ExtractChosen = std::function<void(const EntrySelection&)>;

    /// Reads the pack at `packPath` through `fileSystem`; a pack that cannot be read shows the
    /// run's message over `parent` first.
    frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent = nullptr,
                FileSystem& fileSystem = localFileSystem());
    ~frmContents() override;

    /// False when the pack could not be read at all: there is nothing to show.
    bool hasContents() const { return m_contents.hasContents(); }

    std::vector<std::size_t> selectedRows() const override;
    void showRows(std::u16string_view title, std::size_t rowCount) override;
    void showCells() override;
    void enableCommands(const EnabledCommands& enabled) override;
    void showFailure(std::u16string_view message) override;
    void extractEntries(const EntrySelection& entries) override;

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    std::u16string chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<PackFailure> runSave(SaveRun& save) override;
    void showMarks() override;
    void openPack(const std::u16string& path) override;

    std::u16string chooseNewPackFolder() override;
    bool showNewPackPreview(const std::u16string& folder,
                            const std::vector<NewPackPreviewRow>& rows, bool refused) override;
    std::u16string chooseNewPackFile(const SaveFileRequest& request) override;
    std::optional<PackFailure> runNewPackSave(SaveRun& save) override;
    void showNewPackFailure(std::u16string_view text, std::u16string_view detail) override;
    void openNewPack(const std::u16string& path) override;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdReplace_Click();
    void cmdUndo_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdRename_Click();
    void mnuSaveAs_Click();
    /// A WAV file dropped on a row is to replace its entry; WAV files dropped on the list, not on
    /// a row, are to be added.
    bool dropOnList(QEvent* event);

    ExtractChosen m_extract;
    ContentsCommand m_contents;
    ContentsModel* m_model = nullptr;
    QTableView* m_lstEntries;  ///< the pack's entries
    QPushButton* m_cmdPlay;    ///< plays the selected entry
    QPushButton* m_cmdStop;    ///< stops playing
    QPushButton* m_cmdReplace; ///< marks the selected entry to be replaced by a file
    QPushButton* m_cmdUndo;    ///< takes the selected entries' marks away
    QPushButton* m_cmdAdd;     ///< marks a file to be added as an entry
    QPushButton* m_cmdRemove;  ///< marks the selected entries to be removed
    QPushButton* m_cmdRename;  ///< edits the selected entry's name in place
    QPushButton* m_cmdExtract; ///< extracts the selected entries
    QAction* m_mnuSaveAs;      ///< saves the pack with its marks
    QAction* m_mnuNewPack;     ///< makes a new pack of a folder's files
};

} // namespace echorift
