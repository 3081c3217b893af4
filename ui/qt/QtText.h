#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace echorift {

/// Shared window logic speaks UTF-16, as QString does.
inline QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

} // namespace echorift
