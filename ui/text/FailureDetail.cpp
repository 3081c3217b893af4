#include "ui/text/FailureDetail.h"

#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"

namespace echorift {

std::u16string systemReason(const std::error_code& error) {
    return error ? fromUtf8(reasonText(error)) : std::u16string();
}

std::u16string failureDetail(std::u16string_view file, const std::error_code& error) {
    std::u16string detail(file);
    if (error)
        detail += u"\n(" + systemReason(error) + u")";
    return detail;
}

} // namespace echorift
