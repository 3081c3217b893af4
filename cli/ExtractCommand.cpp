#include "cli/ExtractCommand.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "extract/ExtractPack.h"
#include "extract/RunMessages.h"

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

namespace {

int statusOf(RunOutcome outcome, const ConsoleProgress& progress) {
    switch (outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        return ExitSuccess;
    case RunOutcome::Aborted:
        return ExitInterrupted;
    case RunOutcome::Stopped:
        return ExitSignalBase + progress.stopSignal();
    case RunOutcome::Failed:
        break;
    }
    return ExitFailure;
}

} // namespace

int runExtract(const ExtractionRequest& request, ConsoleProgress& progress, std::ostream& err) {
    // A missing output folder is made, as unzip -d does.
    const PackExtraction extraction =
        extractPack(request, progress, localFileSystem(), FolderCleanup::UnlessEveryChoiceHit);
    // A choice that matches nothing is most likely a typo: say so, as tar -x does for members
    // not found, and fail.
    const auto tellChoicesChoosingNothing = [&extraction, &err] {
        for (const std::string& choice : extraction.tally.choosingNothing)
            err << "echorift-cli: --entry " << choice << ": " << NoEntryChosenMessage << '\n';
    };
    if (!extraction.tally.anyEntryChosen) {
        tellChoicesChoosingNothing();
        err << "echorift-cli: " << NothingWrittenMessage << '\n';
        return ExitFailure;
    }
    if (extraction.folderError) {
        err << failureLine(extraction.failedFolder, OutputFolderNotMadeMessage,
                           extraction.folderError);
        return ExitFailure;
    }
    const RunOutcome outcome = *extraction.outcome;
    if (outcome != RunOutcome::Stopped)
        progress.finish();
    int status = statusOf(outcome, progress);
    if (status == ExitSuccess && !extraction.tally.choosingNothing.empty()) {
        tellChoicesChoosingNothing();
        status = ExitFailure;
    }
    return status;
}

} // namespace echorift
