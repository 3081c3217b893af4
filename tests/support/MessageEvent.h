#pragma once

#include "ui/seam/DialogRequests.h"

#include <string>
#include <string_view>

namespace echorift::test {

/// A message box as the command tests' recording windows note it: "Kind: text".
inline std::u16string messageEvent(MessageKind kind, std::u16string_view text) {
    const char16_t* label = u"";
    switch (kind) {
    case MessageKind::Error:
        label = u"Error: ";
        break;
    case MessageKind::Information:
        label = u"Information: ";
        break;
    case MessageKind::Confirm:
        label = u"Confirm: ";
        break;
    case MessageKind::Question:
        label = u"Question: ";
        break;
    case MessageKind::Warning:
        label = u"Warning: ";
        break;
    }
    return label + std::u16string(text);
}

} // namespace echorift::test
