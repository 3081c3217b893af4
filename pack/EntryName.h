#pragma once

#include "pack/PackFailure.h"
#include "pack/PackFormat.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace echorift {

/// A name as an entry's 16-byte field, or why it cannot be one.
struct EncodedName {
    std::array<char, EntryNameSize> field{}; ///< CP932 bytes, NUL-filled after the name.
    std::optional<PackFailureKind> refusal;  ///< NameEmpty, NameNotCp932 or NameTooLong.
    std::size_t length = 0;                  ///< The name's CP932 bytes, also when too long.
};

/// Encodes the UTF-8 `name` as an entry's name field. The reader drops the NULs at the end of
/// the field, so a name that holds a NUL, which would not read back as itself, has no CP932
/// form here.
EncodedName encodeEntryName(std::string_view name);

/// The refusal of `encoded` as a failure naming `file` and `entry`, with the name's bytes.
PackFailure nameFailure(const EncodedName& encoded, const std::filesystem::path& file,
                        std::int32_t entry = 0);

/// Why a name of `failure` (NameEmpty, NameNotCp932, NameTooLong or NamesAlike) cannot be an
/// entry's, in Japanese as every front end tells it: "名前が長すぎます (17 バイト、上限 16)".
std::string nameRefusalText(const PackFailure& failure);

} // namespace echorift
