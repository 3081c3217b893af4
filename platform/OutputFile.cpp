#include "FileSystem.h"

namespace echorift {

bool OutputFile::copyFrom(InputFile& source, std::span<char> buffer) {
    return source.readExact(buffer.data(), buffer.size()) &&
           write(buffer.data(), buffer.size()) == buffer.size();
}

} // namespace echorift
