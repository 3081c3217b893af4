// What every input file tells of its length, on either system.
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace echorift {
namespace {

/// Bytes in memory that can only be read and sought, so that their length is found by probing.
class ReadOnlyBytes final : public InputFile {
public:
    explicit ReadOnlyBytes(std::size_t size) : m_bytes(size, 'x') {}

    bool readExact(void* buffer, std::size_t size) override {
        if (m_position < 0 || static_cast<std::size_t>(m_position) + size > m_bytes.size())
            return false;
        std::memcpy(buffer, m_bytes.data() + m_position, size);
        m_position += static_cast<std::int64_t>(size);
        return true;
    }
    bool seek(std::int64_t position) override {
        m_position = position;
        return position >= 0;
    }

private:
    std::vector<char> m_bytes;
    std::int64_t m_position = 0;
};

TEST(InputFileSize, ProbingFindsEveryLength) {
    for (const std::size_t length : {0, 1, 2, 3, 4, 5, 1000, 4096, 4097}) {
        ReadOnlyBytes file(length);
        EXPECT_EQ(file.size(), static_cast<std::int64_t>(length)) << length;
    }
}

TEST(InputFileSize, TheSystemsFileTellsItsLengthWhereverItStands) {
    const test::TempDir dir;
    const std::filesystem::path path = dir / "pack.fpk";
    std::ofstream(path, std::ios::binary) << std::string(300, 'p');
    const std::unique_ptr<InputFile> file = localFileSystem().openForReading(path).file;
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->seek(120));

    EXPECT_EQ(file->size(), 300);
    char byte = 0;
    EXPECT_TRUE(file->readExact(&byte, 1));
}

} // namespace
} // namespace echorift
