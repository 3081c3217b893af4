#include "pack/EntryName.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace echorift {

EncodedName encodeEntryName(std::string_view name) {
    EncodedName encoded;
    if (name.empty()) {
        encoded.refusal = PackFailureKind::NameEmpty;
        return encoded;
    }
    const std::optional<std::string> bytes = encodeCp932(name);
    if (!bytes || bytes->find('\0') != std::string::npos) {
        encoded.refusal = PackFailureKind::NameNotCp932;
        return encoded;
    }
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
    PackFailure failure{encoded.refusal.value_or(PackFailureKind::NameEmpty), file, {}, entry};
    failure.count = static_cast<std::int64_t>(encoded.length);
    return failure;
}

} // namespace echorift
