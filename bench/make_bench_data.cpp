// Writes the benchmark's inputs into a folder: pack.fpk with `count` RIFF entries of
// `size` bytes each, and files/, the same entries as the files extraction makes of them.

#include "pack/PackFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void putInt32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

/// An entry as a WAV writer leaves it: "RIFF", the size less 8, then noise.
void fillEntry(std::vector<unsigned char>& data, std::uint64_t seed) {
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        for (int k = 0; k < 8; ++k)
            data[i + static_cast<std::size_t>(k)] = static_cast<unsigned char>(state >> (8 * k));
    }
    data[0] = 'R';
    data[1] = 'I';
    data[2] = 'F';
    data[3] = 'F';
    putInt32(data.data() + 4, static_cast<std::uint32_t>(data.size() - 8));
}

bool writeAll(std::FILE* file, const std::vector<unsigned char>& data) {
    return std::fwrite(data.data(), 1, data.size(), file) == data.size();
}

/// A pack of `count` records that all point at one 8-byte RIFF entry behind the directory.
int writeSharedEntryPack(const char* path, long count) {
    if (count < 1 || count > 80000000) {
        std::fprintf(stderr, "make-bench-data: count out of range\n");
        return 2;
    }
    std::FILE* pack = std::fopen(path, "wb");
    if (pack == nullptr) {
        std::fprintf(stderr, "make-bench-data: cannot create the pack\n");
        return 1;
    }
    std::vector<unsigned char> count32(4);
    putInt32(count32.data(), static_cast<std::uint32_t>(count));
    bool ok = writeAll(pack, count32);
    char name[16];
    for (long i = 0; i < count && ok; ++i) {
        std::snprintf(name, sizeof name, "%07ld.wav", i + 1);
        const auto record = echorift::encodeDirectoryEntry(
            echorift::directoryEntry(static_cast<std::int32_t>(4 + 24 * count), 8, name));
        ok = std::fwrite(record.data(), 1, record.size(), pack) == record.size();
    }
    const std::vector<unsigned char> entry{'R', 'I', 'F', 'F', 0, 0, 0, 0};
    ok = ok && writeAll(pack, entry);
    ok = std::fclose(pack) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "make-bench-data: write failed\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--shared-entry")
        return writeSharedEntryPack(argv[2], std::strtol(argv[3], nullptr, 10));
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-bench-data FOLDER ENTRY_SIZE ENTRY_COUNT\n"
                             "       make-bench-data --shared-entry PACK RECORD_COUNT\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long size = std::strtol(argv[2], nullptr, 10);
    const long count = std::strtol(argv[3], nullptr, 10);
    if (size < 16 || count < 1 || size > (1L << 30) || count > 1000000 ||
        4 + 24 * count + size * count > 0x7FFFFFFFL) {
        std::fprintf(stderr, "make-bench-data: sizes out of range\n");
        return 2;
    }
    std::filesystem::create_directories(folder / "files");

    std::FILE* pack = std::fopen((folder / "pack.fpk").string().c_str(), "wb");
    if (pack == nullptr) {
        std::fprintf(stderr, "make-bench-data: cannot create the pack\n");
        return 1;
    }
    std::vector<unsigned char> directory(static_cast<std::size_t>(4 + 24 * count));
    putInt32(directory.data(), static_cast<std::uint32_t>(count));
    char name[16];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%06ld.wav", i + 1);
        const auto record = echorift::encodeDirectoryEntry(
            echorift::directoryEntry(static_cast<std::int32_t>(4 + 24 * count + size * i),
                                     static_cast<std::int32_t>(size), name));
        std::copy(record.begin(), record.end(), directory.begin() + 4 + 24 * i);
    }
    bool ok = writeAll(pack, directory);

    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    for (long i = 0; i < count && ok; ++i) {
        fillEntry(data, static_cast<std::uint64_t>(i + 1));
        ok = writeAll(pack, data);
        // The extracted file carries the whole size where the pack has the size less 8.
        putInt32(data.data() + 4, static_cast<std::uint32_t>(size));
        std::snprintf(name, sizeof name, "%06ld.wav", i + 1);
        std::FILE* file = std::fopen((folder / "files" / name).string().c_str(), "wb");
        ok = ok && file != nullptr && writeAll(file, data);
        if (file != nullptr)
            ok = std::fclose(file) == 0 && ok;
    }
    ok = std::fclose(pack) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make-bench-data: write failed\n");
        return 1;
    }
    return 0;
}
