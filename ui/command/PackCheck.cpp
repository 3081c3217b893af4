/*
 * Sorts the pack path into one of the check's classes with a single FileSystem::identify call
 * before a run, and gives the message box text for each class that does not pass.
 */
#include "ui/command/PackCheck.h"

#include "ui/text/WindowTexts.h"

#include <filesystem>

namespace echorift {

PackCheckResult checkPack(std::u16string_view src, FileSystem& fileSystem) {
    // An empty path is caught before the system is asked, so it gets its own message rather than a
    // missing-pack one.
    if (src.empty())
        return {PackCheck::NoPath, {}};
    const FileFacts facts = fileSystem.identify(std::filesystem::path(src));
    switch (facts.kind) {
    case PathKind::Missing:
    case PathKind::Unknown:
        return {PackCheck::Missing, facts.error};
    case PathKind::Directory:
        return {PackCheck::Folder, refusalError(Refusal::IsFolder)};
    case PathKind::RegularFile:
    case PathKind::ReadOnlyFile:
        // A zero-byte file exists but has nothing to extract, so it is NoData.
        return {facts.size > 0 ? PackCheck::Ready : PackCheck::NoData, {}};
    case PathKind::Link:
    case PathKind::Other:
        break;
    }
    // Links and other kinds fall out of the switch to NoData.
    return {PackCheck::NoData, {}};
}

std::u16string_view packCheckMessage(PackCheck check) {
    switch (check) {
    case PackCheck::NoPath:
        return texts::NoPackPathMessage;
    case PackCheck::Missing:
    case PackCheck::Folder:
        return texts::PackMissingMessage;
    case PackCheck::NoData:
    case PackCheck::Ready:
        break;
    }
    return texts::PackEmptyMessage;
}

} // namespace echorift
