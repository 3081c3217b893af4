#include "ExtractCommand.h"

#include "CommandLine.h"
#include "ExtractEntries.h"

namespace echorift {

std::string outputFolderFromArgument(std::string text) {
    if (!text.empty() && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return text;
}

int runExtract(const ExtractionRequest& request, ConsoleProgress& progress) {
    const RunOutcome outcome = ExtractEntries(request, progress);
    progress.finish();
    switch (outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        return ExitSuccess;
    case RunOutcome::Aborted:
        return ExitInterrupted;
    case RunOutcome::Failed:
        break;
    }
    return ExitFailure;
}

} // namespace echorift
