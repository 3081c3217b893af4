/*
 * Opens a file meant to become an entry's data and checks its size and, unless any data will do,
 * its RIFF/WAVE header; also compares two wave formats.
 */
#include "pack/ReplacementFile.h"

#include <cstring>
#include <limits>

namespace echorift {

ReplacementFile openReplacement(FileSystem& fileSystem, const std::filesystem::path& path,
                                bool anyData) {
    ReplacementFile replacement;
    // Each refusal drops the open file, so a failed result never holds it, and records the kind
    // with the path.
    const auto refuse = [&](PackFailureKind kind, std::error_code error = {}) {
        replacement.file.reset();
        replacement.failure = PackFailure{kind, path, error};
        return std::move(replacement);
    };
    Opened<InputFile> opened = fileSystem.openForReading(path);
    if (!opened.file)
        return refuse(PackFailureKind::ReplacementUnopenable, opened.error);
    replacement.file = std::move(opened.file);
    InputFile& file = *replacement.file;
    const std::optional<std::int64_t> size = file.size();
    if (!size)
        return refuse(PackFailureKind::ReplacementUnreadable, file.lastError());
    if (*size == 0)
        return refuse(PackFailureKind::ReplacementEmpty);
    // Entry sizes are signed 32-bit, so any file above 2147483647 bytes is refused.
    if (*size > std::numeric_limits<std::int32_t>::max())
        return refuse(PackFailureKind::ReplacementTooLarge);
    replacement.size = static_cast<std::int32_t>(*size);
    if (anyData)
        return replacement;
    // Bytes 0 to 3 must read RIFF and bytes 8 to 11 WAVE; the length in bytes 4 to 7 is not
    // checked.
    unsigned char head[12];
    if (*size < static_cast<std::int64_t>(sizeof head))
        return refuse(PackFailureKind::ReplacementNotWave);
    if (!file.seek(0) || !file.readExact(head, sizeof head))
        return refuse(PackFailureKind::ReplacementUnreadable, file.lastError());
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return refuse(PackFailureKind::ReplacementNotWave);
    return replacement;
}

bool sameFormat(const WaveInfo* a, const WaveInfo* b) {
    const bool aHas = a != nullptr && a->formatTag;
    const bool bHas = b != nullptr && b->formatTag;
    // When either side lacks a format, the two match only if both lack one.
    if (!aHas || !bHas)
        return aHas == bHas;
    return a->formatTag == b->formatTag && a->channels == b->channels &&
           a->sampleRate == b->sampleRate && a->bitsPerSample == b->bitsPerSample;
}

} // namespace echorift
