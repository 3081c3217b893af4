/*
 * Gives every output a plain prefixed write and a buffered copy, both built on write and
 * readExact, so a subclass needs only write and may override either for a faster path.
 */
#include "platform/FileSystem.h"

namespace echorift {

std::size_t OutputFile::writePrefixed(std::span<const unsigned char> prefix,
                                      std::span<const unsigned char> data) {
    const std::size_t written = write(prefix.data(), prefix.size());
    if (written < prefix.size())
        return written;
    return written + write(data.data(), data.size());
}

CopyResult OutputFile::copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer) {
    while (size > 0) {
        // Each piece is the whole buffer or what remains, whichever is less: 10 bytes with a
        // 4-byte buffer go as 4, 4 and 2.
        const std::size_t piece = size < static_cast<std::int64_t>(buffer.size())
                                      ? static_cast<std::size_t>(size)
                                      : buffer.size();
        if (!source.readExact(buffer.data(), piece))
            return CopyResult::SourceFailed;
        if (write(buffer.data(), piece) != piece)
            return CopyResult::DestinationFailed;
        size -= static_cast<std::int64_t>(piece);
    }
    return CopyResult::Copied;
}

} // namespace echorift
