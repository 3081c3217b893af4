// Writes the seed inputs of the fuzz targets: ordinary packs, long and short directories, and
// every kind of bad input the run must survive. Usage: echorift-fuzz-corpus FOLDER
// (writes FOLDER/reader/seed-*, FOLDER/run/seed-* and FOLDER/writer/seed-*; other files there
// are left alone). The writer's seeds are the reader's packs, each once with no replacement and
// once with entry 1 replaced.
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

struct Seed {
    std::string name;
    Bytes bytes;
    bool readerToo = true; ///< Big packs only seed the run: the reader never looks at their data.
};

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

Bytes withRecord(std::int32_t offset, std::int32_t size, std::int32_t count = 2) {
    PackBuilder pack;
    pack.add("good.wav", riffData(32, 3));
    pack.addRecord("bad.wav", offset, size);
    pack.count(count);
    return pack.bytes();
}

std::vector<Seed> seeds() {
    std::vector<Seed> all;
    const auto seed = [&all](std::string name, Bytes bytes, bool readerToo = true) {
        all.push_back({"seed-" + std::move(name), std::move(bytes), readerToo});
    };

    seed("normal", withEntries({{"a.wav", riffData(40, 1)},
                                {"voice.wav", riffData(100, 2, 92)},
                                {"note.txt", taggedData("TEXT", 30)}}));
    seed("single-entry", withEntries({{"only.wav", riffData(64, 4)}}));
    seed("empty-directory", PackBuilder().count(0).bytes());
    seed("negative-count", [] {
        PackBuilder pack;
        pack.add("never.wav", riffData(16));
        pack.count(-1);
        return pack.bytes();
    }());
    seed("long-directory", [] {
        PackBuilder pack;
        for (int i = 0; i < 150; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%03d.wav", i);
            pack.add(name, i % 7 == 3 ? taggedData("OggS", 20) : riffData(8 + i % 33, i));
        }
        return pack.bytes();
    }());
    seed("short-directory", [] {
        PackBuilder pack;
        pack.add("one.wav", riffData(20, 1));
        pack.add("two.wav", riffData(20, 2));
        pack.addRecord("end.wav", 0, 0);
        pack.add("never.wav", riffData(20, 3));
        pack.count(5);
        return pack.bytes();
    }());
    seed("negative-size-ends", [] {
        PackBuilder pack;
        pack.add("one.wav", riffData(20, 1));
        pack.addRecord("end.wav", 4, -5);
        pack.add("never.wav", riffData(20, 3));
        return pack.bytes();
    }());
    seed("prefix-only", withEntries({{"eight.wav", riffData(8)}}));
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
    seed("chunk-boundaries",
         withEntries({{"exact.wav", riffData(30008, 6)}, {"over.wav", riffData(30009, 7)}}), false);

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

    for (const std::string trap : {"link", "pack", "dangling", "same", "readonly", "folder", "old"})
        seed("trap-" + trap, afterAGoodEntry(trap + ".wav"));

    seed("offset-negative", withRecord(-4, 40));
    seed("offset-most-negative", withRecord(INT32_MIN, 40));
    seed("offset-at-end", withRecord(4 + 2 * 24 + 32, 40));
    seed("offset-past-end", withRecord(1000000, 40));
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
    seed("truncated-count", Bytes{1, 0});
    seed("empty-file", Bytes{});
    seed("truncated-record", [] {
        Bytes bytes = withEntries({{"cut.wav", riffData(20)}});
        bytes.resize(4 + 12);
        return bytes;
    }());
    return all;
}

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: echorift-fuzz-corpus FOLDER\n");
        return 2;
    }
    const fs::path folder(argv[1]);
    fs::create_directories(folder / "reader");
    fs::create_directories(folder / "run");
    fs::create_directories(folder / "writer");
    for (const Seed& seed : seeds()) {
        if (seed.readerToo) {
            write(folder / "reader" / seed.name, seed.bytes);
            Bytes kept{0};
            kept.insert(kept.end(), seed.bytes.begin(), seed.bytes.end());
            write(folder / "writer" / (seed.name + "-kept"), kept);
            Bytes replaced{1, 0, 40};
            replaced.insert(replaced.end(), seed.bytes.begin(), seed.bytes.end());
            write(folder / "writer" / (seed.name + "-replaced"), replaced);
        }
        write(folder / "run" / seed.name, seed.bytes);
    }
    return 0;
}
