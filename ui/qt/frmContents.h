#pragma once

#include "extract/EntrySelection.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/PackEdits.h"
#include "ui/playback/EntrySound.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QPushButton;
class QTableView;

namespace echorift {

class ContentsModel;

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, extraction of the selected entries, and the pack's editor: entries marked to
/// be replaced by files, saved as a new pack.
class frmContents final : public QDialog, public EditorWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmContents)

public:
    /// Extracts the chosen entries as the main window's extract button would.
    using ExtractChosen = std::function<void(const EntrySelection&)>;

    /// Reads the pack at `packPath`; a pack that cannot be read shows the run's message first.
    frmContents(const QString& packPath, ExtractChosen extract, QWidget* parent = nullptr);
    ~frmContents() override;

    /// False when the pack could not be read at all: there is nothing to show.
    bool hasContents() const { return m_hasContents; }

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    std::u16string chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<PackFailure> runSave(SaveRun& save) override;
    void showMarks() override;
    void openPack(const std::u16string& path) override;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Reads the pack at `packPath` into the list, without marks.
    void loadPack(const QString& packPath);
    void cmdPlay_Click();
    /// Plays the entry in `row` of the list as it is sorted.
    void playRow(int row);
    void cmdStop_Click();
    void cmdExtract_Click();
    void cmdReplace_Click();
    void cmdUndo_Click();
    void mnuSaveAs_Click();
    /// A WAV file dropped on the list: the row under it is to be replaced by it.
    bool dropOnList(QEvent* event);
    std::vector<int> selectedRows() const;
    void updateButtons();
    /// Shows what plays: the marked row and the stop button.
    void showPlayback();

    QString m_packPath;
    ExtractChosen m_extract;
    ContentsModel* m_model = nullptr;
    std::unique_ptr<PackEdits> m_edits;
    bool m_hasContents = false;
    QString m_lastFailure;     ///< why the pack shown could not be read whole, with its path
    QTableView* m_lstEntries;  ///< the pack's entries
    QPushButton* m_cmdPlay;    ///< plays the selected entry
    QPushButton* m_cmdStop;    ///< stops playing
    QPushButton* m_cmdReplace; ///< marks the selected entry to be replaced by a file
    QPushButton* m_cmdUndo;    ///< takes the selected entries' marks away
    QPushButton* m_cmdExtract; ///< extracts the selected entries
    QAction* m_mnuSaveAs;      ///< saves the pack with its replacements
    Playback m_playback;
};

} // namespace echorift
