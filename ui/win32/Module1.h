#pragma once

#include "ui/seam/DialogRequests.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace echorift::Module1 {

/// Starts the program: returns 0 at once, silently, while another instance of this user runs;
/// otherwise shows the main window and returns the exit code once it has been closed.
int Main(int showCommand);

/// Runs `program` and returns its exit code; should it throw, shows what was thrown in an error
/// message box and returns 1. Nothing escapes.
int runCatchingEverything(const std::function<int()>& program) noexcept;

/// Shows the open-file dialog for the pack file over `owner`, with `filter` (the first entry
/// selected) and `initialDirectory`; the chosen existing file's path, or empty when cancelled.
std::wstring ShowOpenFileDialog(HWND owner, const std::vector<FileFilter>& filter,
                                std::wstring_view initialDirectory);

} // namespace echorift::Module1
