/*
 * Shortens an entry line to a measured width. It keeps the index whole and puts an ellipsis in
 * place of a middle run. Characters are then added back one at a time, alternating between the end
 * and the front, for as long as the result still fits.
 */
#include "extract/EntryLineFit.h"

namespace echorift {
namespace {

constexpr std::u16string_view Ellipsis = u"\u2026";
constexpr std::u16string_view IndexEnd = u"... ";

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

/// Where the index of an entry line ends: after its "... ", or at 0 for another text.
std::size_t indexLength(std::u16string_view line) {
    const std::size_t found = line.find(IndexEnd);
    return found == std::u16string_view::npos ? 0 : found + IndexEnd.size();
}

} // namespace

std::u16string fittedEntryLine(std::u16string_view line, int room,
                               const std::function<int(std::u16string_view)>& width) {
    if (width(line) <= room)
        return std::u16string(line);
    // The line is kept as [0, front) + ellipsis + [back, size); a surrogate pair is never split.
    std::size_t front = indexLength(line);
    std::size_t back = line.size();
    const auto shown = [&](std::size_t head, std::size_t tail) {
        std::u16string text(line.substr(0, head));
        text += Ellipsis;
        text += line.substr(tail);
        return text;
    };
    bool fromEnd = true;
    bool frontFull = false;
    bool backFull = false;
    // A side stops for good at its first step that no longer fits. With room for three more
    // one-unit characters, the end gains the first and third, and the front the second.
    while (front < back && !(frontFull && backFull)) {
        if (fromEnd && !backFull) {
            std::size_t next = back - 1;
            // A step that lands on a low surrogate takes its high surrogate too, so a pair enters
            // the text whole.
            if (next > front && isLowSurrogate(line[next]))
                --next;
            if (width(shown(front, next)) <= room)
                back = next;
            else
                backFull = true;
        } else if (!fromEnd && !frontFull) {
            std::size_t next = front + 1;
            if (next < back && isLowSurrogate(line[next]))
                ++next;
            if (width(shown(next, back)) <= room)
                front = next;
            else
                frontFull = true;
        }
        fromEnd = !fromEnd;
    }
    return shown(front, back);
}

} // namespace echorift
