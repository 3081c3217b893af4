#include "support/MemoryInputFile.h"

#include <cstring>

namespace echorift::test {

bool MemoryInputFile::readExact(void* buffer, std::size_t size) {
    const auto available = static_cast<std::int64_t>(m_bytes.size()) - m_position;
    // Like a file, a position past the end reads nothing; a short read moves no data.
    if (available < 0 || static_cast<std::uint64_t>(available) < size)
        return false;
    if (size > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, size);
    m_position += static_cast<std::int64_t>(size);
    return true;
}

bool MemoryInputFile::seek(std::int64_t position) {
    if (position < 0)
        return false;
    m_position = position;
    return true;
}

} // namespace echorift::test
