#pragma once

#include "ExtractionRequest.h"
#include "FileSystem.h"
#include "RunWindow.h"

#include <QElapsedTimer>
#include <QWidget>

#include <string>

class QCloseEvent;
class QLabel;
class QPushButton;

namespace echorift {

/// The progress window: shown while one extraction runs, with the entry in hand, the percentage
/// reached and an abort button.
class Form2 final : public QWidget, public RunWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    /// Shows a new progress window, runs the extraction of `request` to its end, however it ends,
    /// and closes the window again before returning.
    static void Main(const ExtractionRequest& request, FileSystem& fileSystem = localFileSystem());

    void setEntryLine(const std::string& text) override;
    void setPercent(const std::string& text) override;
    void pumpEvents() override;
    bool cancelRequested() const override;
    void showError(const std::string& message) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form2();
    void Form_Load();
    void Command1_Click();
    /// How long the screen shows one picture.
    qint64 frameMilliseconds() const;
    /// Puts the latest texts of the run into the labels.
    void showLabels();

    QPushButton* m_Command1;
    QLabel* m_Label1;
    QLabel* m_Label2;
    bool m_cancelRequested = false;
    bool m_running = false;
    std::string m_entryLine;
    std::string m_percent;
    bool m_labelsChanged = false;
    QElapsedTimer m_pumpClock;
};

} // namespace echorift
