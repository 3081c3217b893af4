// Writes the benchmark's inputs into a folder: pack.fpk with `count` RIFF entries of
// `size` bytes each, and files/, the same entries as the files extraction makes of them. Also
// writes a pack of shared records, and copies or replaces a pack's entries in the least calls
// (Linux).

#include "pack/PackFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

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

#ifdef __linux__
/// Calls `handle(pack, index, entry)` for each record of the pack, in order; false once it does.
template <typename Handle> int forEachEntry(const char* packPath, Handle handle) {
    const int pack = ::open(packPath, O_RDONLY | O_CLOEXEC);
    unsigned char count32[4];
    if (pack < 0 || ::pread(pack, count32, 4, 0) != 4) {
        std::fprintf(stderr, "make-bench-data: cannot read the pack\n");
        return 1;
    }
    const std::int32_t count = echorift::readInt32LittleEndian(count32);
    std::vector<unsigned char> records(static_cast<std::size_t>(std::max(count, 0)) * 24);
    if (::pread(pack, records.data(), records.size(), 4) != static_cast<ssize_t>(records.size())) {
        std::fprintf(stderr, "make-bench-data: cannot read the directory\n");
        return 1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        unsigned char bytes[echorift::DirectoryRecordSize];
        std::copy_n(records.begin() + 24 * i, 24, bytes);
        if (!handle(pack, i, echorift::parseDirectoryEntry(bytes))) {
            std::fprintf(stderr, "make-bench-data: entry %d failed\n", i + 1);
            return 1;
        }
    }
    ::close(pack);
    return 0;
}

/// Each entry's file made, its prefix written and its data copied by copy_file_range in one call,
/// for comparison with the run's own copy. Files are named by their record's index.
int copyEntries(const char* packPath, const std::filesystem::path& folder) {
    return forEachEntry(
        packPath, [&](int pack, std::int32_t index, const echorift::PackDirectoryEntry& entry) {
            const std::string name = (folder / std::to_string(index + 1)).string();
            const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            const auto prefix = echorift::outputPrefix(entry.size);
            bool ok = out >= 0 && ::write(out, prefix.data(), prefix.size()) == 8;
            loff_t from = entry.offset + 8;
            for (std::int64_t left = entry.size - 8; ok && left > 0;) {
                const ssize_t put =
                    ::copy_file_range(pack, &from, out, nullptr, static_cast<std::size_t>(left), 0);
                ok = put > 0;
                left -= put;
            }
            return out >= 0 && ::close(out) == 0 && ok;
        });
}

/// The least a replacement that keeps the old file until the new one is whole does: each entry
/// (small enough to read in one piece) written under a temporary name, swapped with the file of
/// its name and the old file deleted, every call relative to the folder. No file is checked
/// first, as the run checks that no folder or read-only file is replaced.
int replaceEntries(const char* packPath, const std::filesystem::path& folder) {
    const int directory = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        std::fprintf(stderr, "make-bench-data: cannot open the folder\n");
        return 1;
    }
    std::vector<char> data;
    const int result = forEachEntry(packPath, [&](int pack, std::int32_t,
                                                  const echorift::PackDirectoryEntry& entry) {
        data.resize(static_cast<std::size_t>(entry.size));
        const auto prefix = echorift::outputPrefix(entry.size);
        if (::pread(pack, data.data(), data.size(), entry.offset) != entry.size)
            return false;
        std::copy(prefix.begin(), prefix.end(), data.begin());
        const char* temporary = ".replacing.tmp";
        const int out =
            ::openat(directory, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0 || ::write(out, data.data(), data.size()) != entry.size || ::close(out) != 0)
            return false;
        const std::string name = echorift::nameBytes(entry);
        if (::renameat2(directory, temporary, directory, name.c_str(), RENAME_EXCHANGE) == 0)
            return ::unlinkat(directory, temporary, 0) == 0;
        return ::renameat2(directory, temporary, directory, name.c_str(), RENAME_NOREPLACE) == 0;
    });
    ::close(directory);
    return result;
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--shared-entry")
        return writeSharedEntryPack(argv[2], std::strtol(argv[3], nullptr, 10));
#ifdef __linux__
    if (argc == 4 && std::string(argv[1]) == "--copy-entries")
        return copyEntries(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--replace-entries")
        return replaceEntries(argv[2], argv[3]);
#endif
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-bench-data FOLDER ENTRY_SIZE ENTRY_COUNT\n"
                             "       make-bench-data --shared-entry PACK RECORD_COUNT\n"
                             "       make-bench-data --copy-entries PACK FOLDER (Linux)\n"
                             "       make-bench-data --replace-entries PACK FOLDER (Linux)\n");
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
