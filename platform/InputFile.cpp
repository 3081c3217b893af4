#include "platform/FileSystem.h"

#include <cstdint>

namespace echorift {

std::optional<std::int64_t> InputFile::size() {
    unsigned char byte = 0;
    const auto holds = [&](std::int64_t position) { return seek(position) && readExact(&byte, 1); };
    if (!holds(0))
        return 0;
    // The byte at `inside` is there, the one at `outside` is not.
    std::int64_t inside = 0;
    std::int64_t outside = 1;
    while (holds(outside)) {
        inside = outside;
        if (outside > INT64_MAX / 2)
            return std::nullopt;
        outside *= 2;
    }
    while (outside - inside > 1) {
        const std::int64_t middle = inside + (outside - inside) / 2;
        (holds(middle) ? inside : outside) = middle;
    }
    return outside;
}

} // namespace echorift
