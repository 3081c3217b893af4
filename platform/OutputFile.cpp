#include "platform/FileSystem.h"

namespace echorift {

CopyResult OutputFile::copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer) {
    while (size > 0) {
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
