/*
 * Turns a PackFailure into the text the windows show. Each kind has a fixed message, except the
 * name refusals, whose text comes from nameRefusalText. The failure's entry numbers then replace
 * {entry} and {other}. showPackFailure puts that text in an error box, with the file and the
 * system's reason below it.
 */
#include "ui/editor/PackFailureText.h"

#include "extract/RunMessages.h"
#include "pack/EntryName.h"
#include "platform/Utf8Path.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <string_view>
#include <utility>

namespace echorift {
namespace {

/// The windows' text for each kind of failure; {entry} and {other} stand for the entries.
std::u16string kindText(PackFailureKind kind) {
    // Each kind has its own message, except the two unreadable-replacement kinds, which share one.
    switch (kind) {
    case PackFailureKind::PackUnopenable:
        return std::u16string(texts::PackUnopenableMessage);
    case PackFailureKind::PackUnreadable:
        return std::u16string(texts::PackUnreadableMessage);
    case PackFailureKind::PackTooShort:
        return std::u16string(texts::PackTooShortMessage);
    case PackFailureKind::DirectoryCut:
        return std::u16string(texts::DirectoryCutSaveMessage);
    case PackFailureKind::EntryOutsidePack:
        return std::u16string(texts::EntryOutsidePackMessage);
    case PackFailureKind::NoSuchEntry:
        return std::u16string(texts::NoSuchEntryMessage);
    case PackFailureKind::DataInsideDirectory:
        return std::u16string(texts::DataInsideDirectoryMessage);
    case PackFailureKind::EntriesOverlap:
        return std::u16string(texts::EntriesOverlapMessage);
    case PackFailureKind::EntrySharesPart:
        return std::u16string(texts::EntrySharesPartMessage);
    case PackFailureKind::OffsetTooLarge:
        return std::u16string(texts::PackTooLargeMessage);
    case PackFailureKind::EntryGivenTwice:
        return std::u16string(texts::EntryGivenTwiceMessage);
    case PackFailureKind::ReplacementUnopenable:
    case PackFailureKind::ReplacementUnreadable:
        return std::u16string(texts::UnreadableReplacementMessage);
    case PackFailureKind::ReplacementEmpty:
        return std::u16string(texts::EmptyReplacementMessage);
    case PackFailureKind::ReplacementTooLarge:
        return std::u16string(texts::HugeReplacementMessage);
    case PackFailureKind::ReplacementNotWave:
        return std::u16string(texts::NotWaveReplacementMessage);
    case PackFailureKind::ReplacementChanged:
        return std::u16string(texts::ReplacementChangedMessage);
    case PackFailureKind::NothingPlanned:
        return std::u16string(texts::SaveFailedMessage);
    case PackFailureKind::DestinationReadOnly:
        return std::u16string(texts::DestinationReadOnlyMessage);
    case PackFailureKind::DestinationIsFolder:
        return std::u16string(texts::DestinationIsFolderMessage);
    case PackFailureKind::DestinationNotReplaceable:
        return std::u16string(texts::DestinationNotReplaceableMessage);
    case PackFailureKind::DestinationIsThePack:
        return std::u16string(texts::DestinationIsThePackMessage);
    case PackFailureKind::FolderUnwritable:
        return std::u16string(texts::FolderUnwritableMessage);
    case PackFailureKind::PackChanged:
        return std::u16string(texts::PackChangedWhileSavingMessage);
    case PackFailureKind::Unwritten:
        return std::u16string(texts::UnwrittenMessage);
    case PackFailureKind::Stopped:
        return std::u16string(texts::SaveStoppedMessage);
    case PackFailureKind::NotPlaced:
        return std::u16string(texts::NotPlacedMessage);
    // The four name kinds return empty, so packFailureText builds their text from the failure
    // itself.
    case PackFailureKind::NameEmpty:
    case PackFailureKind::NameNotCp932:
    case PackFailureKind::NameTooLong:
    case PackFailureKind::NamesAlike:
        return {};
    case PackFailureKind::FolderUnreadable:
        return std::u16string(texts::FolderUnreadableMessage);
    case PackFailureKind::OrderUnreadable:
        return std::u16string(texts::OrderUnreadableMessage);
    case PackFailureKind::OrderNameMissing:
        return std::u16string(texts::OrderNameMissingMessage);
    // OutOfMemory breaks out to the message after the switch; a value outside the listed kinds
    // reaches it too.
    case PackFailureKind::OutOfMemory:
        break;
    }
    return fromUtf8(OutOfMemoryMessage);
}

} // namespace

std::u16string packFailureText(const PackFailure& failure) {
    std::u16string text = kindText(failure.kind);
    // The name refusal text gets a closing 。 so that it ends as a sentence.
    if (text.empty())
        text = fromUtf8(nameRefusalText(failure)) + u"。";
    // Both placeholders are replaced wherever they appear; a text with neither is returned
    // unchanged.
    for (const auto& [mark, entry] :
         {std::pair<std::u16string_view, std::int32_t>{u"{entry}", failure.entry},
          {u"{other}", failure.otherEntry}}) {
        // The number is ASCII digits and perhaps a minus sign, so widening each char gives the
        // same text: entry 7 turns {entry} into 7.
        const std::string number = std::to_string(entry);
        // The search restarts from the beginning after each replacement; digits never form a
        // placeholder, so the loop ends.
        for (std::size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark))
            text.replace(at, mark.size(), std::u16string(number.begin(), number.end()));
    }
    return text;
}

void showPackFailure(EditorWindow& window, const PackFailure& failure) {
    // Always an error box, with the failure's file and system error as the detail line.
    window.showMessage(MessageKind::Error, packFailureText(failure),
                       failureDetail(failure.file.u16string(), failure.error));
}

} // namespace echorift
