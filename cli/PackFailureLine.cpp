/*
 * Turns a PackFailure into the single line that `replace` and `pack` print on stderr. failureText
 * gives a fixed phrase for each kind, with {entry} and {other} where entry numbers belong.
 * packFailureLine fills those numbers in and falls back to nameRefusalText for the name kinds. It
 * then hands the phrase, the file or entry concerned and the system error to failureLine.
 */
#include "cli/PackFailureLine.h"

#include "cli/TerminalText.h"
#include "pack/EntryName.h"
#include "platform/Utf8Path.h"

#include <string_view>
#include <utility>

namespace echorift {
namespace {

/// What `replace` and `pack` say of each kind of failure, after the file it concerns; {entry} and
/// {other} stand for the entries it names.
std::string_view failureText(PackFailureKind kind) {
    // Kinds that differ only in whether the pack or a replacement is meant share one phrase; the
    // file printed before the phrase tells them apart.
    switch (kind) {
    case PackFailureKind::PackUnopenable:
    case PackFailureKind::ReplacementUnopenable:
        return "cannot be opened";
    case PackFailureKind::PackUnreadable:
    case PackFailureKind::ReplacementUnreadable:
        return "cannot be read";
    case PackFailureKind::PackTooShort:
        return "too short to be a pack";
    case PackFailureKind::DirectoryCut:
        return "the directory runs past the end of the pack";
    case PackFailureKind::EntryOutsidePack:
        return "entry {entry} lies outside the pack";
    case PackFailureKind::NoSuchEntry:
        return "has no entry {entry}";
    case PackFailureKind::DataInsideDirectory:
        return "an entry's data lies inside the directory, so nothing can move";
    case PackFailureKind::EntriesOverlap:
        return "entries {entry} and {other} overlap in part, so neither can be replaced";
    case PackFailureKind::EntrySharesPart:
        return "entry {entry} shares part of its data with entry {other}, so that one cannot be "
               "replaced";
    case PackFailureKind::OffsetTooLarge:
        return "the new pack would need an offset beyond 2,147,483,647";
    case PackFailureKind::EntryGivenTwice:
        return "entry {entry} is given more than once, or removed and changed too";
    case PackFailureKind::ReplacementEmpty:
        return "empty file";
    case PackFailureKind::ReplacementTooLarge:
        return "larger than 2,147,483,647 bytes, the most an entry can hold";
    case PackFailureKind::ReplacementNotWave:
        return "not a RIFF/WAVE file";
    case PackFailureKind::ReplacementChanged:
    case PackFailureKind::PackChanged:
        return "changed while it was being read";
    case PackFailureKind::NothingPlanned:
        return "nothing was planned";
    case PackFailureKind::DestinationReadOnly:
        return "read-only, so it is not replaced";
    case PackFailureKind::DestinationIsFolder:
        return "a folder, not a file";
    case PackFailureKind::DestinationNotReplaceable:
        return "cannot be replaced";
    case PackFailureKind::DestinationIsThePack:
        return "the pack itself; it is only replaced when asked to be";
    case PackFailureKind::FolderUnwritable:
        return "no new file can be made here";
    case PackFailureKind::Unwritten:
        return "cannot be written";
    case PackFailureKind::Stopped:
        return "stopped before it was complete";
    case PackFailureKind::NotPlaced:
        return "cannot be put in place";
    // An empty phrase is how packFailureLine knows to take the wording from nameRefusalText
    // instead.
    case PackFailureKind::NameEmpty:
    case PackFailureKind::NameNotCp932:
    case PackFailureKind::NameTooLong:
    case PackFailureKind::NamesAlike:
        return {};
    case PackFailureKind::FolderUnreadable:
        return "cannot be listed";
    case PackFailureKind::OrderUnreadable:
        return "the order list cannot be read";
    case PackFailureKind::OrderNameMissing:
        return "named in the order list, but not in the folder";
    // OutOfMemory breaks out to the return after the switch, which also answers any value outside
    // the listed kinds.
    case PackFailureKind::OutOfMemory:
        break;
    }
    return "out of memory";
}

} // namespace

std::string packFailureLine(const PackFailure& failure) {
    std::string message(failureText(failure.kind));
    if (message.empty())
        message = nameRefusalText(failure);
    // Each mark is replaced at its first occurrence only, which is enough because each phrase
    // holds it at most once. For EntriesOverlap with entry 3 and other 7, the result is "entries 3
    // and 7 overlap in part, so neither can be replaced". Phrases without marks pass through
    // unchanged.
    for (const auto& [mark, entry] :
         {std::pair<std::string_view, std::int32_t>{"{entry}", failure.entry},
          {"{other}", failure.otherEntry}})
        if (const std::size_t at = message.find(mark); at != std::string::npos)
            message.replace(at, mark.size(), std::to_string(entry));
    // An entry of 0 is taken as no entry, so the suffix is added only when one is known, as in
    // "... beyond 2,147,483,647 for entry 12".
    if (failure.kind == PackFailureKind::OffsetTooLarge && failure.entry != 0)
        message += " for entry " + std::to_string(failure.entry);
    // A new name for an entry concerns the entry, not a file.
    const std::string file = failure.file.empty() && failure.entry != 0
                                 ? "entry " + std::to_string(failure.entry)
                                 : utf8FromPath(failure.file);
    // For a failure with no file and entry 5, the subject is "entry 5". Otherwise it is the file's
    // path as UTF-8, escaped for the terminal.
    return failureLine(escapeControls(file), message, failure.error);
}

} // namespace echorift
