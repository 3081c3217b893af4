#pragma once

#include "extract/ExtractionRequest.h"
#include "ui/run/RunTally.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QAction;
class QDropEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace echorift {

/// The main window: the pack file, the output folder and the skip count, and the button that
/// starts the extraction.
class Form1 final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    /// Runs one extraction to its end in a progress window in front of the window given (the
    /// one the run was started from) and returns what the run did once that window has closed.
    using RunStarter = std::function<RunSummary(const ExtractionRequest&, QWidget&)>;

    /// `arguments` is the command line's argument text; `startRun` is the progress window's
    /// `Form2::Main` unless a test puts something else in.
    explicit Form1(const QString& arguments, RunStarter startRun = {});

    /// A second start handed over its argument text: see takeHandedArguments.
    void secondStart(const QString& arguments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class CommandView;

    void buildMenus();
    void Form_Load(const QString& arguments);
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text_LostFocus(QLineEdit* field);
    void Text_OLEDragDrop(QLineEdit* field, QDropEvent& drop);
    bool Text3_KeyPress(const QKeyEvent& key);
    void Text3_Change();
    void Text1_Change();
    bool focusLeftForControlHere(const QFocusEvent& event) const;
    void updateOpenOutputItem();
    void mnuOpenOut_Click();
    void mnuContents_Click();
    /// Opens the batch window with `packs` in its list.
    void mnuBatch_Click(const std::vector<std::u16string>& packs);
    void mnuEnd_Click();
    void mnuVer_Click();

    RunStarter m_startRun;
    /// The output folder a run gets while `Text2` is empty; taken once, at load.
    QString m_defaultFolder;
    QLineEdit* m_Text1;              ///< pack path
    QLineEdit* m_Text2;              ///< output folder
    QLineEdit* m_Text3;              ///< skip count
    QPushButton* m_Command2;         ///< chooses the output folder
    QPushButton* m_Command3;         ///< chooses the pack
    QToolButton* m_Command1;         ///< starts the extraction
    QCheckBox* m_Check1;             ///< skips the first entries: enables `Text3`
    QAction* m_mnuOpenOut = nullptr; ///< opens the output folder
    QLabel* m_statusLine;            ///< how the last run ended
    bool m_running = false;
};

} // namespace echorift
