#include "platform/SystemReason.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace echorift {
namespace {

/// The user's locale for messages, where its texts are UTF-8; the C locale otherwise. The
/// program's own locale stays as it is.
locale_t messageLocale() {
    static const locale_t chosen = [] {
        locale_t user = newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, "", locale_t{});
        if (user != locale_t{} && std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0)
            return user;
        if (user != locale_t{})
            freelocale(user);
        return newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, "C", locale_t{});
    }();
    return chosen;
}

} // namespace

std::string reasonText(const std::error_code& error) {
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return error.message();
    const locale_t locale = messageLocale();
    return locale != locale_t{} ? strerror_l(error.value(), locale) : error.message();
}

} // namespace echorift
