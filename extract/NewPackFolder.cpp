/*
 * Builds the list of files a new pack is made from. `listNewPackFolder` lists a folder, keeps its
 * plain files sorted by byte order, and can replace that order with the names in an order list. It
 * then checks each name in turn and attaches at most one refusal to each file. If the folder or
 * the order list cannot be read, `failure` is set and `files` stays empty. `firstRefusal` and
 * `refused` read the result, and `changes` turns every listed file into an addition without
 * looking at refusals.
 */
#include "extract/NewPackFolder.h"

#include "pack/EntryName.h"
#include "pack/ReplacementFile.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace echorift {
namespace {

/// The names of `list`, one a line; an empty line names nothing.
std::optional<std::vector<std::string>>
readOrderList(FileSystem& fileSystem, const std::filesystem::path& list, PackFailure& failure) {
    // A list that cannot be opened reports `OrderUnreadable` with the error the open gave.
    Opened<InputFile> opened = fileSystem.openForReading(list);
    if (!opened.file) {
        failure = {PackFailureKind::OrderUnreadable, list, opened.error};
        return std::nullopt;
    }
    // The list is read in one piece into a buffer sized from the file's size, or 0 when the size
    // is unknown; an unknown size, a failed seek or a short read all count as `OrderUnreadable`
    // with the file's last error.
    const std::optional<std::int64_t> size = opened.file->size();
    std::string text(static_cast<std::size_t>(size.value_or(0)), '\0');
    if (!size || !opened.file->seek(0) || !opened.file->readExact(text.data(), text.size())) {
        failure = {PackFailureKind::OrderUnreadable, list, opened.file->lastError()};
        return std::nullopt;
    }
    std::vector<std::string> names;
    // Lines split at '\n', and the last need not end in one: "a\r\n\nb" gives "a\r" trimmed to
    // "a", then "" dropped, then "b", so the names are {"a", "b"}.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            names.emplace_back(line);
        // When no newline was left, `end` is the text's size, so `at` passes it and the loop
        // stops.
        at = end + 1;
    }
    return names;
}

} // namespace

std::optional<PackFailure> NewPackFolder::firstRefusal() const {
    if (failure)
        return failure;
    for (const NewPackFile& file : files)
        if (file.refusal)
            return file.refusal;
    return std::nullopt;
}

PackChanges NewPackFolder::changes(std::int64_t alignment, bool anyData) const {
    PackChanges changes;
    for (const NewPackFile& file : files)
        changes.additions.push_back({file.file, file.name});
    changes.newPackAlignment = alignment;
    changes.anyData = anyData;
    changes.describeAdditions = false;
    return changes;
}

bool NewPackFolder::refused() const {
    return std::any_of(files.begin(), files.end(),
                       [](const NewPackFile& file) { return file.refusal.has_value(); });
}

NewPackFolder listNewPackFolder(FileSystem& fileSystem, const std::filesystem::path& folder,
                                const std::filesystem::path& orderList, bool anyData,
                                bool checkData) {
    NewPackFolder result;
    // A folder that cannot be listed gives `FolderUnreadable` and no files.
    FolderListing listing = fileSystem.listFolder(folder);
    if (listing.error) {
        result.failure = PackFailure{PackFailureKind::FolderUnreadable, folder, listing.error};
        return result;
    }
    std::vector<std::string> names;
    for (const FolderEntry& entry : listing.entries) {
        std::string name = utf8FromPath(entry.name);
        // Only entries of kind File can become entries; folders and anything else go straight to
        // `ignored`.
        if (entry.kind == EntryKind::File)
            names.push_back(std::move(name));
        else
            result.ignored.push_back(std::move(name));
    }
    // Byte order, as the C locale sorts: the same whatever the user's locale.
    std::sort(names.begin(), names.end());

    // With no order list the order is the sorted names themselves, so every file is kept.
    std::vector<std::string> order = names;
    if (!orderList.empty()) {
        PackFailure failure;
        std::optional<std::vector<std::string>> wanted =
            readOrderList(fileSystem, orderList, failure);
        if (!wanted) {
            result.failure = failure;
            return result;
        }
        order = std::move(*wanted);
        // The set is used only to find folder files the list leaves out, which join `ignored`.
        const std::set<std::string> listed(order.begin(), order.end());
        for (const std::string& name : names)
            if (listed.count(name) == 0)
                result.ignored.push_back(name);
    }
    // Sorted once here, so folders and unlisted files mix in byte order.
    std::sort(result.ignored.begin(), result.ignored.end());

    // Keeps the first file for each encoded name, so a later file whose encoding matches can
    // report both paths.
    std::map<std::string, std::filesystem::path> taken; // By the name's CP932 bytes.
    for (const std::string& name : order) {
        NewPackFile file{folder / pathFromUtf8(name), name, std::nullopt};
        const EncodedName encoded = encodeEntryName(name);
        // The binary search relies on `names` being sorted above; only an order list can name a
        // missing file.
        if (!std::binary_search(names.begin(), names.end(), name)) {
            file.refusal = PackFailure{PackFailureKind::OrderNameMissing, file.file};
        } else if (encoded.refusal) {
            file.refusal = nameFailure(encoded, file.file);
        } else if (const auto [alike, fresh] = taken.emplace(
                       std::string(encoded.field.begin(), encoded.field.end()), file.file);
                   !fresh) {
            PackFailure failure{PackFailureKind::NamesAlike, file.file};
            failure.otherFile = alike->second;
            file.refusal = failure;
        } else if (checkData) {
            if (const ReplacementFile data = openReplacement(fileSystem, file.file, anyData);
                data.failure)
                file.refusal = data.failure;
        }
        // Refused files stay in the list, so `files` follows the order list one for one.
        result.files.push_back(std::move(file));
    }
    return result;
}

} // namespace echorift
