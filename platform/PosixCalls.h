#pragma once

// What the POSIX file layer's parts share: the system's reasons and identities.
#include "platform/FileSystem.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace echorift::posix {

/// errno as an error code.
inline std::error_code lastSystemError() {
    return {errno, std::generic_category()};
}

inline FileIdentity identityOf(const struct stat& facts) {
    return {static_cast<std::uint64_t>(facts.st_dev), static_cast<std::uint64_t>(facts.st_ino)};
}

/// True for the codes that say a call, or a use of it, is missing here; the plain call then
/// does the work.
inline bool isUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP ||
           error == EXDEV || error == EPERM;
}

} // namespace echorift::posix
