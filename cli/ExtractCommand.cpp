#include "cli/ExtractCommand.h"

#include "cli/CommandLine.h"
#include "extract/ChoiceTally.h"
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

int runExtract(const ExtractionRequest& request, ConsoleProgress& progress, std::ostream& err) {
    // A choice that matches nothing is most likely a typo: say so, as tar -x does for members
    // not found, and fail.
    const ChoiceTally tally = tallyChoices(request);
    const auto tellChoicesChoosingNothing = [&tally, &err] {
        for (const std::string& choice : tally.choosingNothing)
            err << "echorift-cli: --entry " << choice << ": " << NoEntryChosenMessage << '\n';
    };
    if (!tally.anyEntryChosen) {
        tellChoicesChoosingNothing();
        err << "echorift-cli: " << NothingWrittenMessage << '\n';
        return ExitFailure;
    }
    const RunOutcome outcome = ExtractEntries(request, progress);
    if (outcome == RunOutcome::Stopped)
        return ExitSignalBase + progress.stopSignal();
    progress.finish();
    switch (outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        if (tally.choosingNothing.empty())
            return ExitSuccess;
        tellChoicesChoosingNothing();
        return ExitFailure;
    case RunOutcome::Aborted:
        return ExitInterrupted;
    case RunOutcome::Stopped:
    case RunOutcome::Failed:
        break;
    }
    return ExitFailure;
}

} // namespace echorift
