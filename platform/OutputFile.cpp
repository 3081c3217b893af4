#include "platform/FileSystem.h"

namespace echorift {

CopyResult OutputFile::copyFrom(InputFile& source, std::span<char> buffer) {
    if (!source.readExact(buffer.data(), buffer.size()))
        return CopyResult::SourceFailed;
    return write(buffer.data(), buffer.size()) == buffer.size() ? CopyResult::Copied
                                                                : CopyResult::DestinationFailed;
}

} // namespace echorift
