// Writes the seed inputs of every fuzz target: ordinary packs, long and short directories, WAV
// headers of every kind, and every kind of bad input the run must survive (for the reader, the
// contents and the run, whose seeds come after a skip count and entry choices); entry choices;
// typed and passed texts; the writer's seeds, the reader's packs each once with no replacement
// once with entry 1 replaced and once with an entry replaced, added, removed and renamed. Usage:
// echorift-fuzz-corpus FOLDER (writes FOLDER/TARGET/seed-*; other files there are left alone).
#include "support/PackBuilder.h"
#include "support/WaveBuilder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using echorift::test::PackBuilder;
using echorift::test::riffData;
using echorift::test::taggedData;
using Bytes = std::vector<unsigned char>;

// Each seed is written to the run folder with its skip byte, a one-byte length of its choices, the
// choices and the pack. Only when readerToo is set does it also go to the reader and contents
// folders and, as three edited variants, to the writer folder.
struct Seed {
    std::string name;
    Bytes bytes;
    bool readerToo = true; ///< Big packs only seed the run: the reader never looks at their data.
    std::uint8_t skip = 0; ///< The run's skip count.
    std::string choices;   ///< The run's entry choices, one on each line.
};

// Entries are added in the order given, and duplicate names pass through unchanged, which the
// duplicate-names seed relies on.
Bytes withEntries(const std::vector<std::pair<std::string, Bytes>>& entries) {
    PackBuilder pack;
    for (const auto& [name, data] : entries)
        pack.add(name, data);
    return pack.bytes();
}

/// A good entry first, so that a bad second one shows that finished outputs stay.
Bytes afterAGoodEntry(const std::string& name) {
    return withEntries({{"good.wav", riffData(40, 1)}, {name, riffData(24, 2)}});
}

// A good entry followed by a bare record whose offset and size come straight from the caller. The
// default count of 2 matches the two records, and the data area starts at 4 + 2 * 24: a four-byte
// count, then two 24-byte records.
Bytes withRecord(std::int32_t offset, std::int32_t size, std::int32_t count = 2) {
    PackBuilder pack;
    pack.add("good.wav", riffData(32, 3));
    pack.addRecord("bad.wav", offset, size);
    pack.count(count);
    return pack.bytes();
}

// The lambda gives each seed skip 0 and no choices. The two seeds that need a skip or choices are
// pushed directly further down.
std::vector<Seed> seeds() {
    std::vector<Seed> all;
    const auto seed = [&all](std::string name, Bytes bytes, bool readerToo = true) {
        all.push_back({"seed-" + std::move(name), std::move(bytes), readerToo, 0, {}});
    };

    seed("normal", withEntries({{"a.wav", riffData(40, 1)},
                                {"voice.wav", riffData(100, 2, 92)},
                                {"note.txt", taggedData("TEXT", 30)}}));
    seed("single-entry", withEntries({{"only.wav", riffData(64, 4)}}));
    // A count of 0 and no records at all.
    seed("empty-directory", PackBuilder().count(0).bytes());
    // An entry is present, but the count in front of it is -1.
    seed("negative-count", [] {
        PackBuilder pack;
        pack.add("never.wav", riffData(16));
        pack.count(-1);
        return pack.bytes();
    }());
    seed("long-directory", [] {
        PackBuilder pack;
        // 150 entries. Those with i % 7 == 3 are tagged OggS instead of RIFF, and the first
        // riffData argument cycles through 8 to 40 as i % 33 runs from 0 to 32.
        for (int i = 0; i < 150; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%03d.wav", i);
            pack.add(name, i % 7 == 3 ? taggedData("OggS", 20) : riffData(8 + i % 33, i));
        }
        return pack.bytes();
    }());
    // The count promises 5 records, but only four exist, and the third has size 0. The writer
    // target's entries() stops at the first size <= 0, so there it reads two entries and never
    // reaches never.wav.
    seed("short-directory", [] {
        PackBuilder pack;
        pack.add("one.wav", riffData(20, 1));
        pack.add("two.wav", riffData(20, 2));
        pack.addRecord("end.wav", 0, 0);
        pack.add("never.wav", riffData(20, 3));
        pack.count(5);
        return pack.bytes();
    }());
    // A size of -5 also ends the directory, as zero does above.
    seed("negative-size-ends", [] {
        PackBuilder pack;
        pack.add("one.wav", riffData(20, 1));
        pack.addRecord("end.wav", 4, -5);
        pack.add("never.wav", riffData(20, 3));
        return pack.bytes();
    }());
    seed("prefix-only", withEntries({{"eight.wav", riffData(8)}}));
    // The seven extra records all start at data.wav's data, with sizes 1 to 7.
    seed("shorter-than-prefix", [] {
        PackBuilder pack;
        const int data = pack.add("data.wav", riffData(16));
        for (std::int32_t size = 1; size < 8; ++size)
            pack.addRecord("short" + std::to_string(size) + ".wav", pack.dataOffset(data), size);
        return pack.bytes();
    }());
    seed("not-riff-tags", withEntries({{"lower.wav", taggedData("riff", 20)},
                                       {"rifx.wav", taggedData("RIFX", 20)},
                                       {"last.wav", riffData(20)}}));
    seed("duplicate-names",
         withEntries({{"twice.wav", riffData(30, 1)}, {"twice.wav", riffData(20, 2)}}));
    // The first build uses placeholder offsets only to learn where the data of records 2 and 3
    // lands. The second build adds the same records and entries in the same order, so those
    // offsets still hold.
    seed("overlapping-and-out-of-order", [] {
        // Record 1 points at record 3's data, record 4 at the start of record 2's data.
        const auto build = [](std::int32_t laterOffset, std::int32_t wholeOffset) {
            PackBuilder pack;
            pack.addRecord("later.wav", laterOffset, 30);
            pack.add("whole.wav", riffData(60, 5));
            pack.add("third.wav", riffData(30, 6));
            pack.addRecord("part.wav", wholeOffset, 20);
            return pack;
        };
        const PackBuilder layout = build(0, 0);
        return build(layout.dataOffset(3), layout.dataOffset(2)).bytes();
    }());
    seed("cp932-names", withEntries({{"abcdefghijkl.wav", riffData(12, 1)},
                                     {"\x83\x5C\x83\x5C\x83\x5C\x83\x5C\x83\x5C\x83\x5C\x83\x5C"
                                      "\x83\x5C",
                                      riffData(12, 2)},
                                     {"\xB1\xB2\xB3.wav", riffData(12, 3)},
                                     {"\x89\xB9\x90\xBA.wav", riffData(12, 4)},
                                     {"\xF0\x40.wav", riffData(12, 5)}}));
    // The buffer is 4 + 24 * 2 + 16 = 68 bytes. Byte 8 is the low byte of record 1's size, so
    // record 1 has offset 0 and size 68 and covers the whole pack. Its name starts at byte 12, and
    // record 2 stays all zero.
    seed("pack-is-riff", [] {
        // The count bytes spell "RIFF" and record 1 names the whole pack as its entry.
        Bytes bytes(4 + 24 * 2 + 16);
        const std::string riff = "RIFF";
        std::copy(riff.begin(), riff.end(), bytes.begin());
        bytes[8] = static_cast<unsigned char>(bytes.size());
        const std::string name = "self.wav";
        std::copy(name.begin(), name.end(), bytes.begin() + 12);
        return bytes;
    }());
    seed("wave-headers", [] {
        using namespace echorift::test;
        Bytes cut = riffOf({formatChunk(1, 1, 8000, 8), dataChunk(8000, 100)});
        return withEntries(
            {{"pcm.wav", riffOf({formatChunk(1, 1, 8000, 8), dataChunk(800, 800)})},
             {"list.wav",
              riffOf({paddedChunk("LIST", 5), formatChunk(3, 2, 1000, 32), dataChunk(16, 16)})},
             {"ext.wav", riffOf({extensibleFormatChunk(1), dataChunk(12, 12)})},
             {"cut.wav", cut},
             {"zero.wav", riffOf({formatChunk(1, 0, 0, 8), dataChunk(4, 4)})},
             {"nodata.wav", riffOf({paddedChunk("junk", 3), formatChunk(0x55, 2, 8000, 8)})}});
    }());
    // readerToo is false, so these big entries seed only the run target.
    seed("chunk-boundaries",
         withEntries({{"exact.wav", riffData(30008, 6)}, {"over.wav", riffData(30009, 7)}}), false);
    // cut shrinks a chunk's body and sets its claimed size to match, so the chunk is consistently
    // short instead of claiming more than it holds.
    seed("wave-header-problems", [] {
        using namespace echorift::test;
        const auto cut = [](WaveChunk chunk, std::uint32_t size) {
            chunk.body.resize(size);
            chunk.claimed = size;
            return chunk;
        };
        // In the standard fmt layout, byte 12 is the low byte of the block align: 3 here, where 2
        // channels of 16 bits give 4. Cutting to 14 bytes drops the bits per sample, and cutting
        // to 12 also drops the block align.
        WaveChunk badAlign = formatChunk(1, 2, 8000, 16);
        badAlign.body[12] = 3;
        // Byte 8 of the fmt body is the low byte of the byte rate.
        WaveChunk badRate = formatChunk(3, 1, 8000, 32);
        badRate.body[8] = 1;
        const WaveChunk fact{"fact", 4, {0xA0, 0x0F, 0, 0}};
        return withEntries(
            {{"twofmt.wav",
              riffOf({formatChunk(1, 1, 8000, 8), dataChunk(8, 8), formatChunk(1, 2, 8000, 16)})},
             {"twodata.wav",
              riffOf({formatChunk(1, 1, 8000, 8), dataChunk(8, 8), dataChunk(4, 4)})},
             {"nobits.wav", riffOf({cut(formatChunk(1, 1, 8000, 8), 14), dataChunk(8, 8)})},
             {"short.wav", riffOf({cut(formatChunk(1, 1, 8000, 8), 12), dataChunk(8, 8)})},
             {"noext.wav", riffOf({formatChunk(0xFFFE, 2, 48000, 24), dataChunk(12, 12)})},
             {"cutext.wav", riffOf({cut(extensibleFormatChunk(1), 30), dataChunk(12, 12)})},
             {"align.wav", riffOf({badAlign, dataChunk(12, 12)})},
             {"rate.wav", riffOf({badRate, dataChunk(12, 12)})},
             {"zeros.wav", riffOf({formatChunk(1, 1, 8000, 0), dataChunk(4, 4)})},
             {"fact.wav", riffOf({formatChunk(2, 1, 8000, 4), fact, dataChunk(40, 40)})}});
    }());
    // 3000 empty junk chunks come before the fmt and data chunks.
    seed("wave-many-chunks", [] {
        using namespace echorift::test;
        std::vector<WaveChunk> chunks(3000, WaveChunk{"junk", 0, {}});
        chunks.push_back(formatChunk(1, 2, 8000, 16));
        chunks.push_back(dataChunk(400, 400));
        return withEntries({{"many.wav", riffOf(chunks)}});
    }());
    seed("wave-wide-channels", [] {
        using namespace echorift::test;
        // 16,384 channels of 32 bits: a 16-bit block align of 0.
        return withEntries(
            {{"wide.wav", riffOf({formatChunk(1, 16384, 8000, 32), dataChunk(64, 64)})},
             {"many.wav", riffOf({formatChunk(1, 33, 8000, 8), dataChunk(66, 66)})}});
    }());
    // Names containing '*', for matching choices against names. readerToo is false, so only the
    // run target gets this pack.
    const Bytes starNames = withEntries({{"*\x83\x68", riffData(20, 1)},
                                         {"a*b.wav", riffData(20, 2)},
                                         {"ab.wav", riffData(20, 3)}});
    all.push_back({"regression-choices-star-in-names", starNames, false, 0, "a*\n*"});
    // Skip 1, and five choice lines over four entries.
    all.push_back({"seed-choices-skip-and-ranges",
                   withEntries({{"1.wav", riffData(20, 1)},
                                {"2.wav", riffData(20, 2)},
                                {"3.wav", riffData(20, 3)},
                                {"4.wav", riffData(20, 4)}}),
                   false, 1, "2-3\n4\n?.wav\n0\n9-3"});

    // Each name goes second, after a good entry, through afterAGoodEntry.
    const std::vector<std::pair<std::string, std::string>> badNames{
        {"empty", ""},
        {"dot", "."},
        {"dot-dot", ".."},
        {"escape", "../escape.wav"},
        {"deep-escape", "../../../../../x"},
        {"slash", "a/b.wav"},
        {"absolute", "/tmp/x.wav"},
        {"backslash", "..\\x.wav"},
        {"control", "a\x01.wav"},
        {"delete", "a\x7F.wav"},
        {"nul-inside", std::string("ab\0cd.wav", 9)},
        {"invalid-cp932", "\xFF\xFE.wav"},
        {"lead-byte-at-end", "abc\x81"},
        {"colon", "c:x.wav"},
        {"device", "CON"},
        {"device-extension", "com1.wav"},
        {"device-lpt", "Lpt9.txt.wav"},
        {"trailing-dot", "x."},
        {"trailing-space", "x "},
        {"wildcard", "*.wav"},
        {"question-mark", "?.wav"},
    };
    for (const auto& [name, bytes] : badNames)
        seed("name-" + name, afterAGoodEntry(bytes));

    // Each trap seed is only a good entry followed by one named trap + ".wav".
    for (const std::string trap : {"link", "pack", "dangling", "same", "readonly", "folder", "old"})
        seed("trap-" + trap, afterAGoodEntry(trap + ".wav"));

    // The offset is 4 bytes before the pack's start.
    seed("offset-negative", withRecord(-4, 40));
    seed("offset-most-negative", withRecord(INT32_MIN, 40));
    seed("offset-at-end", withRecord(4 + 2 * 24 + 32, 40));
    seed("offset-past-end", withRecord(1000000, 40));
    // The offset is the first data byte, but the size of 1000 runs far past the pack's end.
    seed("data-short", withRecord(4 + 2 * 24, 1000));
    seed("size-huge", withRecord(4 + 2 * 24, INT32_MAX));
    const auto directoryOnly = [](std::int32_t count) {
        // Both entries start at byte 0: not RIFF. The records the count promises next are missing.
        PackBuilder pack;
        pack.addRecord("a.txt", 0, 8);
        pack.addRecord("b.txt", 0, 8);
        pack.count(count);
        return pack.bytes();
    };
    seed("count-past-directory", directoryOnly(3));
    seed("count-huge", directoryOnly(INT32_MAX));
    // Two bytes, fewer than the four of the count.
    seed("truncated-count", Bytes{1, 0});
    seed("empty-file", Bytes{});
    // Keeping 4 + 12 bytes leaves the count and half of the first 24-byte record.
    seed("truncated-record", [] {
        Bytes bytes = withEntries({{"cut.wav", riffData(20)}});
        bytes.resize(4 + 12);
        return bytes;
    }());
    return all;
}

// The stream state is checked after close(), so a failure while flushing is caught as well. Any
// failure ends the whole program with status 1.
void write(const fs::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

/// The selection target's input: the entry's index, its name, then the choices.
Bytes selectionInput(std::uint32_t index, const std::string& name, const std::string& choices) {
    // The index is written as four little-endian bytes, low byte first: 7 becomes {7, 0, 0, 0}.
    // The name follows, then a newline, then the choices.
    Bytes bytes{static_cast<unsigned char>(index), static_cast<unsigned char>(index >> 8),
                static_cast<unsigned char>(index >> 16), static_cast<unsigned char>(index >> 24)};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back('\n');
    bytes.insert(bytes.end(), choices.begin(), choices.end());
    return bytes;
}

// The text's bytes as they are, with no terminator.
Bytes textInput(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

/// A seed of a target that takes no pack.
struct TextSeed {
    std::string name;
    Bytes bytes;
};

std::vector<TextSeed> selectionSeeds() {
    // In the stray-byte seed, "\xC3" and "A.wav" are separate literals because a hex escape takes
    // every hex digit that follows it, and 'A' is one.
    return {
        {"seed-index", selectionInput(7, "a.wav", "7")},
        {"seed-ranges", selectionInput(5, "a.wav", "3-9\n0-2\n9-3\n3-\n-3\n5-99999999999")},
        {"seed-patterns", selectionInput(2, "ドラム.wav", "ド*\n?ラム.wav\n*a*.wav\nA.WAV")},
        {"regression-star-in-name", selectionInput(1, "*ド", "*")},
        {"regression-star-after-text", selectionInput(1, "a*b.wav", "a*")},
        {"seed-stray-byte", selectionInput(1, "\xC3\x81.wav",
                                           "\xC3"
                                           "A.wav\n?.wav")},
        {"seed-digits-are-an-index", selectionInput(12, "12", "12\n0012\n99999999999")},
    };
}

// The text target reads these bytes both one byte per character and as little-endian pairs. The
// last seed is laid out in pairs for the second reading.
std::vector<TextSeed> textSeeds() {
    return {
        {"seed-digits", textInput("010")},
        {"seed-huge", textInput("99999999999999999999999")},
        {"seed-field", textInput("  -2.5 ")},
        {"seed-field-half", textInput("+3.50000")},
        {"seed-field-edge", textInput("-32768.5")},
        {"seed-command-line", textInput("\"C:\\Program Files\\echorift.exe\"  D:\\a b.fpk")},
        {"seed-command-line-plain", textInput("echorift.exe\t\tpack.fpk ")},
        {"seed-folder", textInput("out/")},
        {"seed-folder-backslash", textInput("out\\")},
        {"seed-utf16", Bytes{'1', 0, '0', 0, ' ', 0, 0x3C, 0xD8}},
    };
}

} // namespace

int main(int argc, char** argv) {
    // Any argument count other than one folder gets the usage line and exit status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: echorift-fuzz-corpus FOLDER\n");
        return 2;
    }
    const fs::path folder(argv[1]);
    // create_directories does not fail on folders that already exist, and write replaces only the
    // seed-named files, so other files in these folders stay.
    for (const char* target : {"reader", "run", "contents", "selection", "text", "writer"})
        fs::create_directories(folder / target);
    for (const Seed& seed : seeds()) {
        if (seed.readerToo) {
            write(folder / "reader" / seed.name, seed.bytes);
            write(folder / "contents" / seed.name, seed.bytes);
            // A first byte of 0 asks for no change, so the writer target expects the pack back
            // byte for byte.
            Bytes kept{0};
            kept.insert(kept.end(), seed.bytes.begin(), seed.bytes.end());
            write(folder / "writer" / (seed.name + "-kept"), kept);
            // Counts byte 1 means one replacement. Index byte 0 gives entry 0 % 8 + 1 = 1, and
            // size byte 40 gives a WAV with a data chunk built from 40 * 3 = 120.
            Bytes replaced{1, 0, 40};
            replaced.insert(replaced.end(), seed.bytes.begin(), seed.bytes.end());
            write(folder / "writer" / (seed.name + "-replaced"), replaced);
            // One each: entry 1 replaced, a file added, entry 2 removed, entry 3 renamed.
            Bytes edited{0x55, 0, 40, 30, 1, 2};
            edited.insert(edited.end(), seed.bytes.begin(), seed.bytes.end());
            write(folder / "writer" / (seed.name + "-edited"), edited);
        }
        // The choices' length is stored in a single byte, between the skip byte and the choices
        // themselves. The pack follows.
        Bytes run{seed.skip, static_cast<unsigned char>(seed.choices.size())};
        run.insert(run.end(), seed.choices.begin(), seed.choices.end());
        run.insert(run.end(), seed.bytes.begin(), seed.bytes.end());
        write(folder / "run" / seed.name, run);
    }
    // Selection and text seeds take no pack, so each goes only to its own target's folder.
    for (const TextSeed& seed : selectionSeeds())
        write(folder / "selection" / seed.name, seed.bytes);
    for (const TextSeed& seed : textSeeds())
        write(folder / "text" / seed.name, seed.bytes);
    return 0;
}
