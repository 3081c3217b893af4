#pragma once

#include <cstdint>
#include <string>

namespace echorift {

/// "7... voice.wav"
std::string takenUpLine(std::int32_t index, const std::string& name);
/// "2... Skipped (voice.wav)"
std::string skippedLine(std::int32_t index, const std::string& name);
/// "7... Not Wav format (voice.wav)"
std::string notWavLine(std::int32_t index, const std::string& name);
/// index × 100 / entryCount with one decimal and a point, whatever the locale: "33.3%".
std::string percentText(std::int32_t index, std::int32_t entryCount);

} // namespace echorift
