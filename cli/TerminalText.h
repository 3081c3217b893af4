#pragma once

#include "pack/PackDamage.h"

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// `utf8` safe to print on a terminal: C0 controls and DEL become "\x1b" and the like,
/// C1 controls (U+0080 to U+009F) "\u009b" and the like; everything else stays as it is.
std::string escapeControls(std::string_view utf8);

/// The columns a terminal gives `text`: two for each East Asian wide or full-width character,
/// none for a combining mark, one for everything else.
int terminalColumns(std::u16string_view text);

/// `text` without the characters past its first `columns` columns; a surrogate pair is never
/// split.
std::u16string cutToColumns(std::u16string_view text, int columns);

/// A failure as GNU tools tell one on stderr, line break included:
/// "echorift-cli: <file>: <message> (<system's reason>)", or what is wrong with a damaged pack
/// where the reason would stand; without a file or a reason, without their parts.
std::string failureLine(std::string_view file, std::string_view message,
                        const std::error_code& error, const PackDamage& damage = {});

} // namespace echorift
