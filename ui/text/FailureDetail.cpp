#include "ui/text/FailureDetail.h"

#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"

namespace echorift {

std::u16string failureDetail(std::u16string_view file, const std::error_code& error) {
    std::u16string detail(file);
    if (error)
        detail += u"\n(" + fromUtf8(reasonText(error)) + u")";
    return detail;
}

} // namespace echorift
