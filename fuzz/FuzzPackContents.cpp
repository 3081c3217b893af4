// Fuzz target: what the contents windows, `list` and `list --json` make of a pack, and the sound
// a player streams from it. The pack is written to disk; its contents are read as the windows
// read them, then listed both ways. Aborts when the JSON does not parse, when a failing pack's
// JSON is more than its failure, when the listings and the contents disagree about any entry, or
// when the sound of a playable entry is read outside its `data` chunk, in part frames, or differs
// from the pack's bytes.
#include "cli/ListCommand.h"
#include "pack/WaveInfo.h"
#include "platform/Utf8Path.h"
#include "support/TempDir.h"
#include "ui/contents/PackContents.h"
#include "ui/playback/EntrySound.h"
#include "ui/playback/EntrySoundReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Writes the fuzz input to a file in a temporary folder, reads it with `readPackContents` as the
// contents windows do, and lists it with `runList` twice, once as JSON and once as text. All three
// views are produced before any check runs. When the pack fails, only the shape of the JSON
// failure is checked. Otherwise each JSON record is compared field by field with the contents row
// at the same position, and each entry that `playableSound` accepts is read through
// `EntrySoundReader` and compared byte for byte with the input. Every disagreement goes through
// `expect`, which prints its text and aborts so the fuzzer keeps the input.
void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "breach: %s\n", what);
        std::abort();
    }
}

// An absent value becomes JSON null, which is what the listing must write for it, so the two
// compare equal.
Json orNull(const std::optional<std::uint16_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// For a non-RIFF row it only checks that format and duration are null and problems is an empty
// array, then returns; for a RIFF row it checks every header field and the problem texts.
void checkAgainstContents(const Json& entry, const echorift::ContentsRow& row) {
    expect(entry.at("index") == row.index, "index differs");
    expect(entry.at("size") == row.size, "size differs");
    // The row's name goes through a path and back to UTF-8, the same conversion the listing's text
    // must match.
    expect(entry.at("name") == echorift::utf8FromPath(std::filesystem::path(row.name)),
           "name differs");
    // Comparing with `Json(true)` counts `false`, and any value that is not a boolean, as "not
    // RIFF".
    expect((entry.at("riff") == Json(true)) == row.riff, "RIFF or not differs");
    const Json& format = entry.at("format");
    if (!row.riff) {
        expect(format.is_null() && entry.at("duration").is_null() &&
                   entry.at("problems") == Json::array(),
               "a header told for an entry that is not RIFF");
        return;
    }
    const echorift::WaveInfo& wave = row.wave;
    // An empty `formatTag` means no usable `fmt ` chunk was read; the JSON must then hold null,
    // and otherwise an object carrying the fields below.
    expect(format.is_null() == !wave.formatTag, "format told, or not, otherwise");
    if (wave.formatTag) {
        expect(format.at("tag") == *wave.formatTag, "tag differs");
        expect(format.at("extensible") == wave.extensible, "extensible differs");
        expect(format.at("channels") == wave.channels, "channels differ");
        expect(format.at("sampleRate") == wave.sampleRate, "sample rate differs");
        expect(format.at("byteRate") == wave.byteRate, "byte rate differs");
        expect(format.at("blockAlign") == wave.blockAlign, "block align differs");
        expect(format.at("bitsPerSample") == orNull(wave.bitsPerSample), "bits differ");
        expect(format.at("validBitsPerSample") == orNull(wave.validBitsPerSample),
               "valid bits differ");
    }
    const std::optional<double> seconds = wave.durationSeconds();
    expect(entry.at("duration").is_null() == !seconds, "duration told, or not, otherwise");
    // The duration is compared with exact double equality, so the listing must carry the same
    // value `durationSeconds` gives, not a rounded one.
    if (seconds)
        expect(entry.at("duration").get<double>() == *seconds, "duration differs");
    // `problemTexts` gives the texts in order, and the JSON array must match them element by
    // element.
    expect(entry.at("problems") == Json(echorift::problemTexts(wave)), "problems differ");
}

/// Plays `row`, the entry at `offset`, as a player would, in pieces of sizes drawn from `seed`.
void checkSound(const std::filesystem::path& packPath, const std::vector<unsigned char>& pack,
                const echorift::ContentsRow& row, std::int64_t offset, std::uint32_t seed) {
    const std::optional<echorift::EntrySound> sound =
        echorift::playableSound(packPath.u16string(), row);
    // Entries a player would not take give no sound and are not checked further.
    if (!sound)
        return;
    // After the RIFF header and the data chunk's own, and within the entry.
    expect(sound->dataStart >= offset + 20 && sound->dataBytes >= 0 &&
               sound->dataStart + sound->dataBytes <= offset + row.size,
           "the data chunk lies outside its entry");
    expect(sound->channels >= 1 && sound->channels <= echorift::MostPlayableChannels,
           "a channel count no player takes");
    // For example, 2 channels at 16 bits make 4-byte frames. Integer division truncates, so 12
    // bits count as 1 byte, and anything under 8 bits gives a zero frame that fails the next
    // check.
    const std::size_t frame = std::size_t{sound->channels} * (sound->bitsPerSample / 8u);
    expect(frame > 0, "frames without bytes");
    echorift::EntrySoundReader reader(*sound);
    expect(reader.isOpen(), "the pack did not open for playing");
    std::vector<unsigned char> piece(8192);
    std::int64_t total = 0;
    for (;;) {
        // A linear congruential step. The first seed is `size + i`, so the same input replays the
        // same piece sizes for each entry.
        seed = seed * 1103515245u + 12345u;
        // A player's buffer holds at least one frame; a smaller one reads nothing.
        const std::size_t wanted = std::max(frame, 1 + (seed >> 8) % piece.size());
        const std::size_t got = reader.read(piece.data(), wanted);
        if (got == 0)
            break;
        expect(got <= wanted && got % frame == 0, "a read of part frames or too many bytes");
        // Reads run in sequence from `dataStart`, so the bytes read so far give the pack position
        // of this piece.
        const std::int64_t at = sound->dataStart + total;
        expect(at >= 0 && total + static_cast<std::int64_t>(got) <= sound->dataBytes,
               "sound read outside the data chunk");
        expect(at + static_cast<std::int64_t>(got) <= static_cast<std::int64_t>(pack.size()) &&
                   std::memcmp(piece.data(), pack.data() + at, got) == 0,
               "sound bytes differ from the pack");
        total += static_cast<std::int64_t>(got);
    }
    // The full length is required only when the whole data chunk lies inside the file. A trailing
    // part frame is dropped: with 10 data bytes and 4-byte frames, `total` must be 8.
    if (sound->dataStart + sound->dataBytes <= static_cast<std::int64_t>(pack.size()))
        expect(total == sound->dataBytes / static_cast<std::int64_t>(frame) *
                            static_cast<std::int64_t>(frame),
               "sound ended before its last whole frame");
}

} // namespace

// The fuzzer entry point. Every input returns 0; only `expect` ends a run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> pack(data, data + size);
    // Each input gets its own folder, so runs do not share a pack file.
    const echorift::test::TempDir folder;
    const std::filesystem::path path = folder / "pack.fpk";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        expect(static_cast<bool>(file), "cannot write the pack");
    }
    // `runList` takes a UTF-8 path, while `readPackContents` and `playableSound` take UTF-16.
    const std::string utf8Path = echorift::utf8FromPath(path);
    const echorift::PackContents contents = echorift::readPackContents(path.u16string());

    std::ostringstream json;
    std::ostringstream jsonErrors;
    const int jsonStatus =
        echorift::runList(utf8Path, echorift::ListFormat::Json, json, jsonErrors);
    std::ostringstream text;
    std::ostringstream textErrors;
    const int textStatus =
        echorift::runList(utf8Path, echorift::ListFormat::Text, text, textErrors);
    expect(jsonStatus == textStatus, "the listings end otherwise");
    // A nonzero status must come exactly when the contents report failure text.
    expect((jsonStatus == 0) == contents.failure.empty(), "listing and contents fail otherwise");

    const std::string listed = text.str();
    const auto lines = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n'));
    if (jsonStatus != 0) {
        // Parsing with exceptions off yields a discarded value for text that is not JSON, which
        // the check then rejects.
        const Json failure = Json::parse(json.str(), nullptr, false);
        expect(!failure.is_discarded() && failure.contains("message") &&
                   failure.contains("reason") && !failure.contains("entries"),
               "a pack that fails is listed as more than its failure");
    } else {
        const Json document = Json::parse(json.str(), nullptr, false);
        expect(!document.is_discarded(), "list --json wrote no JSON");
        // `at` throws when the key is missing, and an uncaught exception terminates the run just
        // as `expect` would.
        const Json& entries = document.at("entries");
        expect(entries.size() == contents.rows.size(), "not one record per entry");
        for (std::size_t i = 0; i < entries.size(); ++i)
            checkAgainstContents(entries[i], contents.rows[i]);
        // The text listing has one line per entry plus one more, and another line when the JSON
        // terminator is not null. For example, 3 entries and a terminator make 5 lines.
        const std::size_t terminator = document.at("terminator").is_null() ? 0 : 1;
        expect(lines == 1 + contents.rows.size() + terminator, "not one text line per entry");
        // The offset comes from the JSON, so `checkSound` also tests the listing's offset against
        // where the sound lies.
        for (std::size_t i = 0; i < entries.size(); ++i)
            checkSound(path, pack, contents.rows[i], entries[i].at("offset").get<std::int64_t>(),
                       static_cast<std::uint32_t>(size + i));
    }
    return 0;
}
