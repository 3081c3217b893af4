#pragma once

#include "extract/EntrySelection.h"
#include "ui/EntrySound.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableView;

namespace echorift {

class ContentsModel;

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, and extraction of the selected entries.
class frmContents final : public QDialog {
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

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdPlay_Click();
    /// Plays the entry in `row` of the list as it is sorted.
    void playRow(int row);
    void cmdStop_Click();
    void cmdExtract_Click();
    void updateButtons();
    /// Shows what plays: the marked row and the stop button.
    void showPlayback();

    QString m_packPath;
    ExtractChosen m_extract;
    ContentsModel* m_model = nullptr;
    bool m_hasContents = false;
    QTableView* m_lstEntries;  ///< the pack's entries
    QPushButton* m_cmdPlay;    ///< plays the selected entry
    QPushButton* m_cmdStop;    ///< stops playing
    QPushButton* m_cmdExtract; ///< extracts the selected entries
    Playback m_playback;
};

} // namespace echorift
