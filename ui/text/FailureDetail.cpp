#include "ui/text/FailureDetail.h"

#include "extract/RunMessages.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "ui/text/PhraseLines.h"

namespace echorift {

std::u16string systemReason(const std::error_code& error) {
    return error ? fromUtf8(reasonText(error)) : std::u16string();
}

std::u16string failureReason(const std::error_code& error, const PackDamage& damage) {
    return error ? systemReason(error) : fromUtf8(packDamageText(damage));
}

std::u16string failureDetail(std::u16string_view file, const std::error_code& error,
                             const PackDamage& damage) {
    std::u16string detail(file);
    // The reason, a sentence, breaks between phrases where it is long; the file never does.
    if (const std::u16string reason = failureReason(error, damage); !reason.empty())
        detail += u"\n" + brokenAtPhrases(u"(" + reason + u")");
    return detail;
}

} // namespace echorift
