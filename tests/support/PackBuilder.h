#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace echorift::test {

/// Builds pack bytes by hand: a count, the directory, then each entry's data.
class PackBuilder {
public:
    /// Adds an entry whose data is placed after the directory. `name` holds raw CP932 bytes
    /// (up to 16; shorter names are NUL-filled). Returns the entry's index from 1.
    int add(const std::string& name, const std::vector<unsigned char>& data);
    /// Adds an entry like add(), whose record claims `size` bytes whatever the data holds.
    int addClaiming(const std::string& name, const std::vector<unsigned char>& data,
                    std::int32_t size);
    /// Adds a record with an explicit offset and size and no data of its own.
    int addRecord(const std::string& name, std::int32_t offset, std::int32_t size);
    /// Overrides the count written at byte 0 (by default the number of records).
    PackBuilder& count(std::int32_t entryCount);

    std::vector<unsigned char> bytes() const;
    /// Writes the pack to `path`.
    void writeTo(const std::filesystem::path& path) const;

    /// Position of entry `index`'s data in bytes(), as it will be laid out.
    std::int32_t dataOffset(int index) const;

private:
    struct Record {
        std::string name;
        std::optional<std::vector<unsigned char>> data;
        std::int32_t offset = 0;
        std::int32_t size = 0;
    };
    std::vector<Record> m_records;
    std::optional<std::int32_t> m_count;
};

/// A RIFF entry of exactly `size` bytes: "RIFF", a length field, then a pattern from `seed`.
std::vector<unsigned char> riffData(std::int32_t size, std::uint32_t seed = 1,
                                    std::int32_t lengthField = 0);
/// Entry data that starts with `tag` instead of "RIFF".
std::vector<unsigned char> taggedData(const std::string& tag, std::int32_t size);
/// The file's bytes, or nothing when it cannot be read.
std::optional<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path);
/// Writes `bytes` as the whole file at `path`.
void writeFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
/// The UTF-8 names of everything in `folder`, temporaries included.
std::set<std::string> fileNamesIn(const std::filesystem::path& folder);
/// The output expected for an entry: its data with bytes 4 to 7 set to its size.
std::vector<unsigned char> expectedOutput(std::vector<unsigned char> data);

} // namespace echorift::test
