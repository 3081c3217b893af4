/*
 * Turns a UTF-8 entry name into the pack's 16-byte CP932 name field, refusing empty, unencodable
 * or overlong names. It also turns such a refusal into a PackFailure and into its Japanese
 * message.
 */
#include "pack/EntryName.h"

#include "platform/TextCodec.h"
#include "platform/Utf8Path.h"

#include <algorithm>

namespace echorift {

EncodedName encodeEntryName(std::string_view name) {
    EncodedName encoded;
    if (name.empty()) {
        encoded.refusal = PackFailureKind::NameEmpty;
        return encoded;
    }
    const std::optional<std::string> bytes = encodeCp932(name);
    // A failed conversion and a NUL byte in the result get the same refusal, NameNotCp932.
    if (!bytes || bytes->find('\0') != std::string::npos) {
        encoded.refusal = PackFailureKind::NameNotCp932;
        return encoded;
    }
    // The length is kept before the size check, so a NameTooLong failure can report it: a 17-byte
    // name gives a count of 17.
    encoded.length = bytes->size();
    if (bytes->size() > EntryNameSize) {
        encoded.refusal = PackFailureKind::NameTooLong;
        return encoded;
    }
    std::copy(bytes->begin(), bytes->end(), encoded.field.begin());
    return encoded;
}

PackFailure nameFailure(const EncodedName& encoded, const std::filesystem::path& file,
                        std::int32_t entry) {
    // An EncodedName that carries no refusal still yields a NameEmpty failure, through value_or.
    PackFailure failure{encoded.refusal.value_or(PackFailureKind::NameEmpty), file, {}, entry};
    failure.count = static_cast<std::int64_t>(encoded.length);
    return failure;
}

std::string nameRefusalText(const PackFailure& failure) {
    switch (failure.kind) {
    case PackFailureKind::NameEmpty:
        return "名前が空です";
    case PackFailureKind::NameNotCp932:
        return "名前に CP932 で表せない文字があります";
    case PackFailureKind::NameTooLong:
        return "名前が長すぎます (" + std::to_string(failure.count) + " バイト、上限 " +
               std::to_string(EntryNameSize) + ")";
    case PackFailureKind::NamesAlike:
        return "名前が " + utf8FromPath(failure.otherFile.filename()) + " と同じになります";
    // Other kinds have no name-specific wording and give an empty string.
    default:
        return {};
    }
}

} // namespace echorift
