// What the disk-backed fuzz targets share: an abort that says which promise broke, and whole-file
// reads and writes that abort when the disk refuses.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace echorift::fuzz {

using Bytes = std::vector<unsigned char>;

[[noreturn]] inline void breach(const std::string& what) {
    std::fprintf(stderr, "breach: %s\n", what.c_str());
    std::abort();
}

inline void expect(bool condition, const std::string& what) {
    if (!condition)
        breach(what);
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        breach("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

inline void writeBytes(const std::filesystem::path& path, std::span<const unsigned char> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        breach("cannot write " + path.string());
}

} // namespace echorift::fuzz
