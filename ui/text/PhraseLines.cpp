#include "ui/text/PhraseLines.h"

namespace echorift {
namespace {

int columnsOf(char16_t c) {
    // Half-width katakana and ASCII take one column; CJK and full-width forms two.
    const bool halfWidthKana = c >= 0xFF61 && c <= 0xFF9F;
    return c >= 0x1100 && !halfWidthKana ? 2 : 1;
}

bool breaksAfter(char16_t c) {
    return std::u16string_view(u"。、，,：:；;！？!?）)」』】").find(c) !=
           std::u16string_view::npos;
}

bool breaksBefore(char16_t c) {
    return std::u16string_view(u"（(「『【").find(c) != std::u16string_view::npos;
}

/// Appends `line` (no line ends in it) to `out`, broken where it is wider than `columns`.
void appendBroken(std::u16string& out, std::u16string_view line, int columns) {
    for (;;) {
        int width = 0;
        std::size_t fits = 0;
        while (fits < line.size() && width + columnsOf(line[fits]) <= columns)
            width += columnsOf(line[fits++]);
        if (fits == line.size())
            break;
        // The last boundary within what fits, never at the very start, which would loop; a space,
        // which in Japanese parts a number from its unit, only where there is no other.
        std::size_t at = 0;
        std::size_t space = 0;
        for (std::size_t i = 1; i <= fits; ++i) {
            if (breaksAfter(line[i - 1]) || (i < line.size() && breaksBefore(line[i])))
                at = i;
            if (line[i - 1] == u' ')
                space = i;
        }
        at = at != 0 ? at : space;
        if (at == 0)
            break;
        std::u16string_view head = line.substr(0, at);
        while (!head.empty() && head.back() == u' ')
            head.remove_suffix(1);
        out.append(head).append(u"\n");
        line.remove_prefix(at);
        while (!line.empty() && line.front() == u' ')
            line.remove_prefix(1);
    }
    out.append(line);
}

} // namespace

std::u16string brokenAtPhrases(std::u16string_view text, int columns) {
    std::u16string out;
    out.reserve(text.size() + 8);
    for (;;) {
        const std::size_t end = text.find_first_of(u"\r\n");
        appendBroken(out, text.substr(0, end), columns);
        if (end == std::u16string_view::npos)
            return out;
        out += text[end];
        text.remove_prefix(end + 1);
    }
}

} // namespace echorift
