/*
 * Builds pack images by hand for tests. Records gather in the order they are added, and bytes()
 * writes a little-endian count, one 24-byte directory record per entry, then the data of every
 * record that carries data, in that order. dataOffset sums the same layout, so each directory
 * offset matches where bytes() puts that record's data; records from addRecord keep their given
 * offset and take no room. The free helpers make RIFF-like entry data, read and write whole files,
 * and list a folder's names.
 */
#include "support/PackBuilder.h"

#include "pack/PackFormat.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace echorift::test {
namespace {

// Writes the value as four little-endian bytes over bytes that must already exist at at to at + 3;
// 0x01020304 becomes 04 03 02 01, and a negative value keeps its two's-complement bits.
void putInt32(std::vector<unsigned char>& out, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
}

} // namespace

// The index returned is the record count after the push, so the first entry is 1, the numbering
// dataOffset expects.
int PackBuilder::add(const std::string& name, const std::vector<unsigned char>& data) {
    m_records.push_back({name, data, 0, static_cast<std::int32_t>(data.size())});
    return static_cast<int>(m_records.size());
}

// The whole data is still laid out; only the size in the directory differs, so a record can claim
// more or fewer bytes than follow it.
int PackBuilder::addClaiming(const std::string& name, const std::vector<unsigned char>& data,
                             std::int32_t size) {
    m_records.push_back({name, data, 0, size});
    return static_cast<int>(m_records.size());
}

int PackBuilder::addRecord(const std::string& name, std::int32_t offset, std::int32_t size) {
    // With no data, bytes() writes `offset` as given and dataOffset skips this record, so it can
    // point anywhere, even into the directory.
    m_records.push_back({name, std::nullopt, offset, size});
    return static_cast<int>(m_records.size());
}

PackBuilder& PackBuilder::count(std::int32_t entryCount) {
    m_count = entryCount;
    return *this;
}

// The directory's length counts every record, so an offset is only final once all records are
// added. With three records the data starts at 4 + 72 = 76; if entry 1 holds 10 bytes and entry 2
// came from addRecord, entry 3's data starts at 86.
std::int32_t PackBuilder::dataOffset(int index) const {
    std::size_t position = 4 + 24 * m_records.size();
    for (int i = 0; i + 1 < index; ++i)
        if (m_records[static_cast<std::size_t>(i)].data)
            position += m_records[static_cast<std::size_t>(i)].data->size();
    return static_cast<std::int32_t>(position);
}

std::vector<unsigned char> PackBuilder::bytes() const {
    // Sized to the count and directory first, so putInt32 and the copy below write inside it; the
    // data is appended afterwards.
    std::vector<unsigned char> out(4 + 24 * m_records.size());
    putInt32(out, 0, m_count.value_or(static_cast<std::int32_t>(m_records.size())));
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record& record = m_records[i];
        const std::int32_t offset =
            record.data ? dataOffset(static_cast<int>(i + 1)) : record.offset;
        const auto encoded = encodeDirectoryEntry(directoryEntry(offset, record.size, record.name));
        std::copy(encoded.begin(), encoded.end(), out.begin() + static_cast<long>(4 + 24 * i));
    }
    // Appended in record order, the same order dataOffset sums.
    for (const Record& record : m_records)
        if (record.data)
            out.insert(out.end(), record.data->begin(), record.data->end());
    return out;
}

void PackBuilder::writeTo(const std::filesystem::path& path) const {
    const std::vector<unsigned char> data = bytes();
    // trunc replaces an older pack at the same path; a failed open or write leaves the stream
    // failed, which the check below turns into an exception.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<unsigned char> riffData(std::int32_t size, std::uint32_t seed,
                                    std::int32_t lengthField) {
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    // The seed is spread by a multiply before the first step, so neighbouring seeds give different
    // bytes, while the same seed always gives the same bytes. Each byte is the top 8 bits of the
    // state after one multiply-and-add step.
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    const char tag[] = "RIFF";
    // Only as many tag bytes as fit are written, so a 2-byte entry holds "RI"; the length field is
    // written only when bytes 4 to 7 exist.
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(tag[i]);
    if (data.size() >= 8)
        putInt32(data, 4, lengthField);
    return data;
}

std::vector<unsigned char> taggedData(const std::string& tag, std::int32_t size) {
    // Uses riffData's default seed and a zero length field, then writes the tag over the front; a
    // tag longer than 4 bytes also covers the length field.
    std::vector<unsigned char> data = riffData(size);
    for (std::size_t i = 0; i < tag.size() && i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(tag[i]);
    return data;
}

std::optional<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Only a failed open gives nothing; an empty file gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> expectedOutput(std::vector<unsigned char> data) {
    // Needs at least 8 bytes of data. A 30-byte entry gets 1E 00 00 00 at bytes 4 to 7.
    putInt32(data, 4, static_cast<std::int32_t>(data.size()));
    return data;
}

std::set<std::string> fileNamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = item.path().filename().u8string();
        // The UTF-8 bytes are copied one by one into std::string; only the folder's direct
        // children are listed, sorted by the set.
        names.emplace(name.begin(), name.end());
    }
    return names;
}

} // namespace echorift::test
