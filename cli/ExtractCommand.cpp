#include "cli/ExtractCommand.h"

#include "cli/CommandLine.h"
#include "extract/ExtractEntries.h"

namespace echorift {

std::string outputFolderFromArgument(std::string text) {
#ifdef _WIN32
    const bool separatorAtEnd = !text.empty() && (text.back() == '/' || text.back() == '\\');
#else
    // Here a backslash is an ordinary character of a name.
    const bool separatorAtEnd = !text.empty() && text.back() == '/';
#endif
    if (separatorAtEnd)
        text.pop_back();
    return text;
}

int runExtract(const ExtractionRequest& request, ConsoleProgress& progress) {
    const RunOutcome outcome = ExtractEntries(request, progress);
    if (outcome == RunOutcome::Stopped)
        return ExitSignalBase + progress.stopSignal();
    progress.finish();
    switch (outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        return ExitSuccess;
    case RunOutcome::Aborted:
        return ExitInterrupted;
    case RunOutcome::Stopped:
    case RunOutcome::Failed:
        break;
    }
    return ExitFailure;
}

} // namespace echorift
