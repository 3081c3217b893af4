#pragma once

#include "ui/seam/DialogRequests.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace echorift::Module1 {

/// Starts the program from `main`'s arguments: returns 0 at once, silently, while another
/// instance runs; otherwise shows the main window and returns the exit code once it has closed.
int Main(int argc, char** argv);

/// Sets the toolkit up as the program wants it; called before the application is made.
void prepareToolkit();

/// Runs `program` and returns its exit code; should it throw, shows what was thrown in an error
/// message box (over no window, with an application made for it if none is left) and returns 1.
/// Nothing escapes.
int runCatchingEverything(const std::function<int()>& program) noexcept;

/// Shows the open-file dialog for the pack file over `owner`, with `filter` (the first entry
/// selected) and `initialDirectory`; the chosen existing file's path, or empty when cancelled.
QString ShowOpenFileDialog(QWidget* owner, const std::vector<FileFilter>& filter,
                           const QString& initialDirectory);

} // namespace echorift::Module1
