/*
 * Shifts each full-width digit by its offset from full-width zero, so "３" becomes "3".
 */
#include "ui/command/FullWidthDigits.h"

namespace echorift {

std::u16string withAsciiDigits(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result) {
        if (c >= u'０' && c <= u'９')
            c = static_cast<char16_t>(u'0' + (c - u'０'));
    }
    return result;
}

} // namespace echorift
