// Fuzz target: the whole extraction run, on the real disk, with a recording window.
// Input: the skip count (one byte), the length of the entry choices (one byte), the choices, one
// on each line, as `--entry` takes them, then the pack.
// The pack lies beside a sentinel file, outside the output folder; the output folder starts with
// the traps a hostile pack aims at (links to the sentinel, to the pack and to nowhere, a hard
// link to the pack, a read-only file, a folder) and one old file to be replaced. After each run a
// model of the run says what the output folder must hold and which message must have been shown;
// any difference, anything changed outside the output folder or a temporary file left behind
// aborts.
#include "FuzzChecks.h"
#include "SelectionReference.h"
#include "extract/ExtractEntries.h"
#include "extract/OutputName.h"
#include "extract/RunMessages.h"
#include "pack/PackFormat.h"
#include "platform/Utf8Path.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using echorift::RunOutcome;
using echorift::fuzz::Bytes;

using echorift::fuzz::breach;
using echorift::fuzz::expect;
using echorift::fuzz::readBytes;
using echorift::fuzz::writeBytes;

/// What one name in the output folder is.
struct Item {
    enum Kind { File, ReadOnlyFile, Folder, Link, PackHardLink } kind = File;
    Bytes content;   ///< Of a file.
    fs::path target; ///< Of a link.
};

using Folder = std::map<std::string, Item>;

const Bytes sentinelBytes{'s', 'e', 'n', 't', 'i', 'n', 'e', 'l'};
const Bytes oldBytes{'o', 'l', 'd'};

/// The private folders of one input, made afresh and removed after it (kept after a breach).
/// The output folder lies five levels down, so that even a name of 16 bytes such as
/// "../../../../../x" would land inside the private root.
struct Workspace {
    echorift::test::TempDir root;
    fs::path home = root / "a" / "b" / "c" / "d" / "e";
    fs::path out = home / "out";
    fs::path pack = home / "pack.fpk";
    fs::path sentinel = home / "sentinel";

    explicit Workspace(std::span<const unsigned char> packBytes) {
        fs::create_directories(out);
        writeBytes(sentinel, sentinelBytes);
        writeBytes(pack, packBytes);
        for (const auto& [name, item] : traps())
            makeTrap(out / name, item);
    }

    /// The output folder's traps, as the model sees them.
    Folder traps() const {
        Folder folder;
        folder["link.wav"] = {Item::Link, {}, sentinel};
        folder["pack.wav"] = {Item::Link, {}, pack};
        folder["dangling.wav"] = {Item::Link, {}, home / "missing"};
        folder["same.wav"] = {Item::PackHardLink, {}, {}};
        folder["readonly.wav"] = {Item::ReadOnlyFile, oldBytes, {}};
        folder["folder.wav"] = {Item::Folder, {}, {}};
        folder["old.wav"] = {Item::File, oldBytes, {}};
        return folder;
    }

    void makeTrap(const fs::path& path, const Item& item) const {
        switch (item.kind) {
        case Item::Link:
            fs::create_symlink(item.target, path);
            break;
        case Item::Folder:
            fs::create_directory(path);
            break;
        case Item::ReadOnlyFile:
            writeBytes(path, item.content);
            fs::permissions(path,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        case Item::PackHardLink:
            fs::create_hard_link(pack, path);
            break;
        case Item::File:
            writeBytes(path, item.content);
            break;
        }
    }

    /// Every path under the private root outside the output folder, with its kind.
    std::map<fs::path, fs::file_type> outside() const {
        std::map<fs::path, fs::file_type> found;
        for (auto it = fs::recursive_directory_iterator(root.path());
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == out) {
                it.disable_recursion_pending();
                continue;
            }
            found[fs::relative(it->path(), root.path())] = it->symlink_status().type();
        }
        return found;
    }
};

std::int32_t int32At(std::span<const unsigned char> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

bool inside(std::span<const unsigned char> pack, std::int64_t offset, std::int64_t length) {
    return offset >= 0 && offset + length <= static_cast<std::int64_t>(pack.size());
}

/// What the run must do with `pack`, worked out without the run's code.
struct Expected {
    RunOutcome outcome = RunOutcome::Finished;
    const char* message = nullptr;
    Folder folder;
};

/// Which entries the run takes up: none of the first `skip`, and those the choices choose.
struct Choices {
    std::int32_t skip = 0;
    std::vector<echorift::fuzz::ReferenceChoice> choices;
};

Expected model(std::span<const unsigned char> pack, const Workspace& space, const Choices& taken) {
    Folder folder = space.traps();
    const auto failed = [&](const char* message) {
        return Expected{RunOutcome::Failed, message, folder};
    };
    if (pack.size() < 4)
        return failed(echorift::FileAccessErrorMessage);
    const std::int32_t count = int32At(pack, 0);
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int64_t at = 4 + 24 * (i - 1);
        if (!inside(pack, at, 24))
            return failed(echorift::FileAccessErrorMessage);
        const std::int32_t offset = int32At(pack, static_cast<std::size_t>(at));
        const std::int32_t size = int32At(pack, static_cast<std::size_t>(at) + 4);
        if (size <= 0)
            return {RunOutcome::Terminated, nullptr, folder};
        echorift::PackDirectoryEntry entry;
        std::memcpy(entry.name.data(), pack.data() + at + 8, entry.name.size());
        const echorift::DisplayName name = echorift::displayName(entry);
        // A skipped entry's data is never looked at.
        if (i <= taken.skip || !echorift::fuzz::referenceChooses(taken.choices, i, name.utf8))
            continue;
        if (size < 8)
            continue;
        if (!inside(pack, offset, 8))
            return failed(echorift::FileAccessErrorMessage);
        const auto data = pack.subspan(static_cast<std::size_t>(offset));
        if (std::memcmp(data.data(), "RIFF", 4) != 0)
            continue;

        if (!echorift::outputNameRefusal(name.utf8, name.valid).empty())
            return failed(echorift::OutputOpenFailedMessage);
        const auto existing = folder.find(name.utf8);
        if (existing != folder.end()) {
            const Item& item = existing->second;
            const bool isPack = item.kind == Item::PackHardLink ||
                                (item.kind == Item::Link && item.target == space.pack);
            if (isPack || item.kind == Item::ReadOnlyFile || item.kind == Item::Folder)
                return failed(echorift::FileAccessErrorMessage);
        }
        if (!inside(pack, offset, size))
            return failed(echorift::FileAccessErrorMessage);
        Bytes output(data.begin(), data.begin() + size);
        echorift::writeInt32LittleEndian(size, output.data() + 4);
        folder[name.utf8] = {Item::File, std::move(output), {}};
    }
    return {RunOutcome::Finished, nullptr, folder};
}

void checkOutputFolder(const Workspace& space, const Folder& expected) {
    Folder found;
    for (const fs::directory_entry& entry : fs::directory_iterator(space.out)) {
        const std::string name = echorift::utf8FromPath(entry.path().filename());
        const auto model = expected.find(name);
        if (model == expected.end()) {
            // An entry may bear such a name too, so only a name the model lacks is a leftover.
            expect(!(name.starts_with(".echorift-") && name.ends_with(".tmp")),
                   "temporary file left behind: " + name);
            breach("unexpected file in the output folder: " + name);
        }
        const fs::file_status status = entry.symlink_status();
        Item item;
        if (status.type() == fs::file_type::symlink) {
            item = {Item::Link, {}, fs::read_symlink(entry.path())};
        } else if (status.type() == fs::file_type::directory) {
            item.kind = Item::Folder;
            expect(fs::is_empty(entry.path()), "something was written into " + name);
        } else if (fs::equivalent(entry.path(), space.pack)) {
            item.kind = Item::PackHardLink;
        } else {
            expect(status.type() == fs::file_type::regular, "not a regular file: " + name);
            item.kind = (status.permissions() & fs::perms::owner_write) != fs::perms::none
                            ? Item::File
                            : Item::ReadOnlyFile;
            item.content = readBytes(entry.path());
            expect(echorift::outputNameRefusal(name, true).empty(),
                   "output name the policy refuses: " + name);
        }
        expect(item.kind == model->second.kind, "wrong kind of file: " + name);
        expect(item.content == model->second.content, "wrong content: " + name);
        expect(item.target == model->second.target, "link changed: " + name);
        found.emplace(name, std::move(item));
    }
    for (const auto& entry : expected)
        expect(found.count(entry.first) != 0, "missing from the output folder: " + entry.first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> input(data, size);
    if (input.size() < 2 || input.size() - 2 < input[1])
        return 0;
    Choices taken;
    taken.skip = input[0];
    echorift::EntrySelection selection;
    const std::string choiceText(reinterpret_cast<const char*>(data) + 2, input[1]);
    for (std::size_t at = 0; !choiceText.empty();) {
        const std::size_t end = std::min(choiceText.find('\n', at), choiceText.size());
        const std::string spec = choiceText.substr(at, end - at);
        // A choice the command line refuses never reaches a run.
        if (selection.add(spec).empty())
            taken.choices.push_back(echorift::fuzz::referenceChoice(spec));
        if (end == choiceText.size())
            break;
        at = end + 1;
    }
    const std::span<const unsigned char> pack = input.subspan(2 + input[1]);
    const Workspace space(pack);
    const auto outsideBefore = space.outside();

    echorift::test::RecordingWindow window;
    const echorift::ExtractionRequest request{echorift::utf8FromPath(space.pack),
                                              echorift::utf8FromPath(space.out), taken.skip,
                                              selection};
    const RunOutcome outcome = echorift::ExtractEntries(request, window);

    expect(space.outside() == outsideBefore, "something outside the output folder changed");
    expect(readBytes(space.sentinel) == sentinelBytes, "the sentinel changed");
    expect(readBytes(space.pack) == Bytes(pack.begin(), pack.end()), "the pack changed");

    const Expected expected = model(pack, space, taken);
    expect(outcome == expected.outcome, "the run ended otherwise than the model");
    if (expected.message)
        expect(window.errors == std::vector<std::string>{expected.message},
               std::string("expected the message ") + expected.message);
    else
        expect(window.errors.empty(), "a message was shown where none was due");
    checkOutputFolder(space, expected.folder);
    return 0;
}
