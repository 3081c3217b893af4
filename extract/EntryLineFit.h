#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace echorift {

/// The progress window's entry line ("101... Not Wav format (音声.wav)") as it fits `room`,
/// measured by `width`: whole when it fits; otherwise its index ("101... ") whole, then an
/// ellipsis, with as much of the line's end as fits, more of its front taken in turn where room
/// is left. Never cut at the front: a room narrower than the index gets the index and the
/// ellipsis, to be clipped on the right.
std::u16string fittedEntryLine(std::u16string_view line, int room,
                               const std::function<int(std::u16string_view)>& width);

} // namespace echorift
