#pragma once

#include "extract/ExtractionRequest.h"
#include "extract/RunDisplay.h"
#include "extract/RunWindow.h"
#include "pack/PackFailure.h"
#include "platform/FileSystem.h"
#include "ui/editor/SaveRun.h"
#include "ui/run/RunTally.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <system_error>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace echorift {

/// The progress window: shown while one extraction runs, with the entry in hand, the percentage
/// reached, a bar of how far the whole run has come and an abort button.
class Form2 final : public QDialog, public DisplayedRunWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    /// Shows a new progress window in front of `owner`, the window that started the run, runs
    /// the extraction of `request` to its end, however it ends, and closes the window again
    /// before returning what the run did. The run and the window go by `clock`.
    static RunSummary Main(const ExtractionRequest& request, QWidget* owner = nullptr,
                           FileSystem& fileSystem = localFileSystem(),
                           ClockReader clock = RunClock::now);
    /// The same for the save of an edited pack: shows the window captioned for saving in front
    /// of `owner` while `save` runs, and returns what it returned.
    static std::optional<PackFailure> Save(SaveRun& save, QWidget* owner = nullptr,
                                           ClockReader clock = RunClock::now);

    void pumpEvents() override;
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override;
    RunClock::time_point now() override { return m_clock(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form2(QWidget* owner, ClockReader clock);
    void Form_Load();
    void Command1_Click();
    /// Puts the latest texts of the run into the labels.
    void showLabels();

    QPushButton* m_Command1;
    QLabel* m_Label1;
    QLabel* m_Label2;
    QProgressBar* m_runBar;
    ClockReader m_clock;
};

} // namespace echorift
