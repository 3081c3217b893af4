#include "ListCommand.h"

#include "CommandLine.h"
#include "DirectoryWalk.h"
#include "FileSystem.h"
#include "OutputName.h"
#include "RunMessages.h"
#include "TerminalText.h"
#include "Utf8Path.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <vector>

namespace echorift {
namespace {

struct ListedEntry {
    std::int32_t index = 0;
    PackDirectoryEntry record;
    EntryData data = EntryData::NotWav;
    std::string name;    ///< Display name, UTF-8.
    std::string refusal; ///< Why the name cannot be an output name; empty when it can.
};

/// The record whose size of 0 or less ended the directory before the count did.
struct Terminator {
    std::int32_t index = 0;
    std::int32_t size = 0;
};

struct Listing {
    std::int32_t entryCount = 0;
    std::vector<ListedEntry> entries;
    std::optional<Terminator> terminator;
    const char* failure = nullptr; ///< The run's message for a pack it could not read.
};

Listing readListing(InputFile& file) {
    Listing listing;
    DirectoryWalk walk(file);
    const std::optional<std::int32_t> entryCount = walk.start();
    if (!entryCount) {
        listing.failure = FileAccessErrorMessage;
        return listing;
    }
    listing.entryCount = *entryCount;
    for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
         step = walk.next()) {
        if (step.kind == DirectoryStep::Kind::Unreadable) {
            listing.failure = FileAccessErrorMessage;
            break;
        }
        if (step.kind == DirectoryStep::Kind::Terminator) {
            listing.terminator = Terminator{step.index, step.record.size};
            break;
        }
        const DisplayName name = displayName(step.record);
        listing.entries.push_back({step.index, step.record, walk.readEntryData(step.record),
                                   name.utf8, outputNameRefusal(name.utf8, name.valid)});
    }
    return listing;
}

const char* kindText(EntryData data) {
    switch (data) {
    case EntryData::Riff:
        return "yes";
    case EntryData::NotWav:
        return "no";
    case EntryData::Unreadable:
        break;
    }
    return "unreadable";
}

void writeText(const Listing& listing, std::ostream& out) {
    out << "index      offset        size  riff        name -> output\n";
    char numbers[64];
    for (const ListedEntry& entry : listing.entries) {
        std::snprintf(numbers, sizeof numbers, "%5d  %10d  %10d  %-10s  ", entry.index,
                      entry.record.offset, entry.record.size, kindText(entry.data));
        out << numbers << escapeControls(entry.name);
        if (entry.refusal.empty())
            out << " -> " << escapeControls(entry.name) << '\n';
        else
            out << " (refused: " << entry.refusal << ")\n";
    }
    if (listing.terminator)
        out << "record " << listing.terminator->index << " has size " << listing.terminator->size
            << ": the directory ends there\n";
}

void writeJson(const Listing& listing, std::ostream& out) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const ListedEntry& entry : listing.entries) {
        nlohmann::ordered_json item;
        item["index"] = entry.index;
        item["offset"] = entry.record.offset;
        item["size"] = entry.record.size;
        if (entry.data == EntryData::Unreadable)
            item["riff"] = nullptr;
        else
            item["riff"] = entry.data == EntryData::Riff;
        item["name"] = entry.name;
        if (entry.refusal.empty()) {
            item["output"] = entry.name;
            item["refusal"] = nullptr;
        } else {
            item["output"] = nullptr;
            item["refusal"] = entry.refusal;
        }
        entries.push_back(std::move(item));
    }
    nlohmann::ordered_json document;
    document["entryCount"] = listing.entryCount;
    document["entries"] = std::move(entries);
    if (listing.terminator)
        document["terminator"] = {{"index", listing.terminator->index},
                                  {"size", listing.terminator->size}};
    else
        document["terminator"] = nullptr;
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

} // namespace

int runList(const std::string& packPath, ListFormat format, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<InputFile> file =
        localFileSystem().openForReading(pathFromUtf8(packPath));
    if (!file) {
        err << PackOpenFailedMessage << '\n';
        return ExitFailure;
    }
    const Listing listing = readListing(*file);
    // A broken listing is still worth reading as text; a JSON document is whole or absent.
    if (format == ListFormat::Text)
        writeText(listing, out);
    else if (!listing.failure)
        writeJson(listing, out);
    out.flush();
    if (listing.failure) {
        err << listing.failure << '\n';
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace echorift
