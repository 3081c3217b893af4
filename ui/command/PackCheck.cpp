#include "ui/command/PackCheck.h"

#include "platform/FileSystem.h"
#include "ui/text/WindowTexts.h"

#include <filesystem>
#include <system_error>

namespace echorift {

PackCheck checkPack(std::u16string_view src) {
    if (src.empty())
        return PackCheck::NoPath;
    std::error_code error;
    const std::filesystem::path path(src);
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return PackCheck::Missing;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size > 0 ? PackCheck::Ready : PackCheck::NoData;
}

std::error_code packOpenError(std::u16string_view src) {
    return localFileSystem().openForReading(std::filesystem::path(src)).error;
}

std::u16string_view packCheckMessage(PackCheck check) {
    switch (check) {
    case PackCheck::NoPath:
        return texts::NoPackPathMessage;
    case PackCheck::Missing:
        return texts::PackMissingMessage;
    case PackCheck::NoData:
    case PackCheck::Ready:
        break;
    }
    return texts::PackEmptyMessage;
}

} // namespace echorift
