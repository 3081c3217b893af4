/*
 * Walks the pack's directory once, as a run would, to find which entry choices match no entry past
 * the skipped ones. It opens the pack through the given file system and reads directory steps
 * until the end or a terminator. Each choice is marked the first time it chooses an entry. When
 * everything is taken or the pack cannot be read, it returns the default tally, which reports
 * nothing.
 */
#include "extract/ChoiceTally.h"

#include "pack/DirectoryWalk.h"
#include "platform/Utf8Path.h"

namespace echorift {

ChoiceTally tallyChoices(const ExtractionRequest& request, FileSystem& fileSystem) {
    const EntrySelection& entries = request.entries;
    if (entries.takesEverything())
        return {};
    const std::unique_ptr<InputFile> pack =
        fileSystem.openForReading(pathFromUtf8(request.src)).file;
    if (!pack)
        return {};
    DirectoryWalk walk(*pack);
    if (!walk.start())
        return {};
    std::vector<bool> chose(entries.choiceCount(), false);
    for (DirectoryStep step = walk.next();
         step.kind != DirectoryStep::Kind::End && step.kind != DirectoryStep::Kind::Terminator;
         step = walk.next()) {
        if (step.kind == DirectoryStep::Kind::Unreadable)
            return {};
        // Same skip rule as the run: with nSkip 2, entries 1 and 2 can satisfy no choice.
        if (step.index <= request.nSkip)
            continue;
        const std::string name = displayName(step.record).utf8;
        for (std::size_t choice = 0; choice < chose.size(); ++choice)
            if (!chose[choice] && entries.choiceChooses(choice, step.index, name))
                chose[choice] = true;
    }
    ChoiceTally tally;
    // The default is true so that early returns report nothing. For choices "3-9" and "x.wav"
    // against entries 1 and 5, the result is true with {"x.wav"}.
    tally.anyEntryChosen = false;
    for (std::size_t choice = 0; choice < chose.size(); ++choice) {
        if (chose[choice])
            tally.anyEntryChosen = true;
        else
            tally.choosingNothing.push_back(entries.choiceText(choice));
    }
    return tally;
}

} // namespace echorift
