#pragma once

#include "cli/ConsoleProgress.h"
#include "extract/ExtractionRequest.h"

#include <ostream>
#include <string>

namespace echorift {

/// The output folder as the run takes it: one trailing separator removed, once. Separators are
/// "/" and, on Windows only, "\".
std::string outputFolderFromArgument(std::string text);

/// Said of an entry choice that chooses no entry of the pack.
inline constexpr char NoEntryChosenMessage[] = "該当する項目がありません。";
/// Said when the choices together choose no entry at all.
inline constexpr char NothingWrittenMessage[] = "選ばれた項目がないため、何も書き出していません。";

/// Runs the extraction, shown on `progress`; returns the exit status. Entry choices that choose
/// nothing are named on `err`, and make the status a failure; when no entry is chosen at all,
/// nothing is written. A missing output folder is made with its missing parents; those made are
/// removed again when the run fails and leaves them empty.
int runExtract(const ExtractionRequest& request, ConsoleProgress& progress, std::ostream& err);

} // namespace echorift
