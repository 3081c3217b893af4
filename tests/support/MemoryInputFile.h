#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace echorift::test {

/// A pack held in memory, read like a file; the bytes must outlive it.
class MemoryInputFile final : public InputFile {
public:
    explicit MemoryInputFile(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    bool readExact(void* buffer, std::size_t size) override;
    bool seek(std::int64_t position) override;
    std::optional<std::int64_t> size() override {
        return static_cast<std::int64_t>(m_bytes.size());
    }

private:
    std::span<const unsigned char> m_bytes;
    std::int64_t m_position = 0;
};

/// Counts the reads that reach another file.
class CountingFile final : public InputFile {
public:
    explicit CountingFile(InputFile& file) : m_file(file) {}
    bool readExact(void* buffer, std::size_t size) override {
        ++reads;
        return m_file.readExact(buffer, size);
    }
    bool seek(std::int64_t position) override { return m_file.seek(position); }
    int reads = 0;

private:
    InputFile& m_file;
};

} // namespace echorift::test
