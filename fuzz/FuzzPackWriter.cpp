// Fuzz target: the pack writer, on the real disk. The input's first byte tells how many
// replacements (bits 0-1), additions (bits 2-3) and removals (bits 4-5) follow and whether one
// entry is renamed (bit 6): each replacement as an entry index byte and a size byte, each
// addition as a size byte, each removal and the renaming as an entry index byte; the rest is
// the pack. The pack, the new files and a sentinel lie beside the destination's folder.
// Aborts when anything outside that folder changed, when the folder holds anything but the
// complete new pack, when a record of the new pack points outside it, when its entries are not
// the old ones less the removed, with their replacements and names, followed by the additions,
// and when no change does not give back the pack byte for byte without a failure that says why.
#include "FuzzChecks.h"
#include "pack/PackFormat.h"
#include "pack/PackWriter.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
using echorift::fuzz::Bytes;

using echorift::fuzz::breach;
using echorift::fuzz::expect;
using echorift::fuzz::readBytes;
using echorift::fuzz::writeBytes;

/// A replacement's bytes from its size byte: empty, not RIFF, or a WAV file of its own size.
Bytes replacementBytes(unsigned char size, std::size_t number) {
    if (size == 0)
        return {};
    if (size == 1)
        return {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    Bytes wave = echorift::test::riffOf(
        {echorift::test::formatChunk(1, 1, 8000, 8), echorift::test::dataChunk(0, size * 3u)});
    wave.back() = static_cast<unsigned char>(number);
    return wave;
}

std::map<fs::path, Bytes> filesUnder(const fs::path& root, const fs::path& skipped) {
    std::map<fs::path, Bytes> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path() == skipped) {
            it.disable_recursion_pending();
            continue;
        }
        found[it->path()] = it->is_regular_file() ? readBytes(it->path()) : Bytes{};
    }
    return found;
}

std::int32_t int32At(const Bytes& bytes, std::size_t at) {
    return echorift::readInt32LittleEndian(bytes.data() + at);
}

/// The entry records before the directory's end, as (offset, size), or nothing past the pack.
std::vector<std::pair<std::int32_t, std::int32_t>> entries(const Bytes& pack) {
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    if (pack.size() < 4)
        return found;
    const std::int32_t count = int32At(pack, 0);
    for (std::int64_t i = 0;
         i < count && 4 + 24 * (i + 1) <= static_cast<std::int64_t>(pack.size()); ++i) {
        const std::int32_t size = int32At(pack, static_cast<std::size_t>(4 + 24 * i + 4));
        if (size <= 0)
            break;
        found.emplace_back(int32At(pack, static_cast<std::size_t>(4 + 24 * i)), size);
    }
    return found;
}

Bytes slice(const Bytes& bytes, std::int64_t offset, std::int64_t size) {
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> input(data, size);
    std::vector<std::pair<std::int32_t, Bytes>> wanted;
    std::vector<Bytes> added;
    std::vector<std::int32_t> removed;
    std::optional<std::int32_t> renamed;
    if (!input.empty()) {
        const unsigned char counts = input[0];
        const std::size_t replacing = counts & 3u;
        const std::size_t adding = (counts >> 2) & 3u;
        const std::size_t removing = (counts >> 4) & 3u;
        const std::size_t renaming = (counts >> 6) & 1u;
        if (input.size() >= 1 + 2 * replacing + adding + removing + renaming) {
            std::size_t at = 1;
            for (std::size_t i = 0; i < replacing; ++i, at += 2)
                wanted.emplace_back(input[at] % 8 + 1, replacementBytes(input[at + 1], i));
            for (std::size_t i = 0; i < adding; ++i)
                added.push_back(replacementBytes(input[at++], 4 + i));
            for (std::size_t i = 0; i < removing; ++i)
                removed.push_back(input[at++] % 8 + 1);
            if (renaming != 0)
                renamed = input[at++] % 8 + 1;
            input = input.subspan(at);
        } else {
            input = input.subspan(1);
        }
    }
    const Bytes pack(input.begin(), input.end());

    echorift::test::TempDir root;
    const fs::path packPath = root / "pack.fpk";
    const fs::path out = root / "out";
    const fs::path destination = out / "new.fpk";
    fs::create_directory(out);
    writeBytes(packPath, pack);
    writeBytes(root / "sentinel", Bytes{'s'});
    echorift::PackChanges changes;
    const auto newFile = [&](const Bytes& bytes) {
        char name[32];
        std::snprintf(name, sizeof name, "r%zu.wav",
                      changes.replacements.size() + changes.additions.size());
        writeBytes(root / name, bytes);
        return root / name;
    };
    for (const auto& [index, bytes] : wanted)
        changes.replacements.push_back({index, newFile(bytes)});
    for (const Bytes& bytes : added)
        changes.additions.push_back({newFile(bytes), ""});
    changes.removals = removed;
    if (renamed)
        changes.renamings.push_back({*renamed, "改名.wav"});
    const auto outsideBefore = filesUnder(root.path(), out);

    echorift::PackWriter writer(packPath);
    std::optional<echorift::PackFailure> failure = writer.plan(changes);
    if (!failure)
        failure = writer.writeTo(destination);

    expect(filesUnder(root.path(), out) == outsideBefore, "something outside the folder changed");
    std::size_t inFolder = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(out))
        ++inFolder;
    if (failure) {
        expect(inFolder == 0, "a failure of kind " +
                                  std::to_string(static_cast<int>(failure->kind)) + " on " +
                                  failure->file.string() + " left a file behind");
        return 0;
    }
    expect(inFolder == 1 && fs::is_regular_file(destination), "the new pack is not alone");

    const Bytes result = readBytes(destination);
    if (wanted.empty() && added.empty() && removed.empty() && !renamed)
        expect(result == pack, "no change gave another pack");
    std::map<std::int32_t, Bytes> given(wanted.begin(), wanted.end());
    std::map<std::int32_t, Bytes> changed;
    for (const echorift::ReplacedEntry& entry : writer.replaced())
        if (!entry.unchanged)
            changed[entry.index] = given[entry.index];
    // What each entry of the new pack must hold, and the name of the renamed one.
    std::vector<Bytes> expected;
    std::optional<std::size_t> renamedAt;
    const auto oldEntries = entries(pack);
    for (std::size_t i = 0; i < oldEntries.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i + 1);
        if (std::find(removed.begin(), removed.end(), index) != removed.end())
            continue;
        if (renamed == index)
            renamedAt = expected.size();
        const auto replaced = changed.find(index);
        expected.push_back(replaced != changed.end()
                               ? replaced->second
                               : slice(pack, oldEntries[i].first, oldEntries[i].second));
    }
    expected.insert(expected.end(), added.begin(), added.end());
    const auto newEntries = entries(result);
    expect(newEntries.size() == expected.size(), "the directory has the wrong length");
    for (std::size_t i = 0; i < newEntries.size(); ++i) {
        const auto [offset, length] = newEntries[i];
        expect(offset >= 0 &&
                   std::int64_t{offset} + length <= static_cast<std::int64_t>(result.size()),
               "a record points outside the new pack");
        expect(slice(result, offset, length) == expected[i], "an entry's bytes are wrong");
    }
    if (renamedAt) {
        const std::string text = echorift::encodeCp932("改名.wav").value();
        const Bytes name(text.begin(), text.end());
        const std::size_t at = 4 + 24 * *renamedAt + 8;
        expect(std::equal(name.begin(), name.end(), result.begin() + static_cast<long>(at)),
               "the renamed entry has another name");
    }
    return 0;
}
