#pragma once

#include "cli/ConsoleProgress.h"
#include "extract/ExtractionRequest.h"

#include <string>

namespace echorift {

/// The output folder as the run takes it: one trailing separator removed, once. Separators are
/// "/" and, on Windows only, "\".
std::string outputFolderFromArgument(std::string text);

/// Runs the extraction, shown on `progress`; returns the exit status.
int runExtract(const ExtractionRequest& request, ConsoleProgress& progress);

} // namespace echorift
