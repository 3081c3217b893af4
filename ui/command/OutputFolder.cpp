/*
 * Turns the output folder field's text into the folder a run writes to.
 */
#include "ui/command/OutputFolder.h"

#include "ui/command/FieldText.h"

namespace echorift {

std::u16string normaliseOutputFolder(std::u16string_view text, std::u16string_view ownFolder,
                                     SeparatorRules rules) {
    std::u16string folder = trimSpaces(text);
    if (folder.empty())
        folder = ownFolder;
    // Only the host's separator is stripped: on Posix "out\" keeps its backslash, which is part of
    // the name, and only one trailing separator goes.
    const char16_t separator = rules == SeparatorRules::Windows ? u'\\' : u'/';
    if (!folder.empty() && folder.back() == separator)
        folder.pop_back();
    return folder;
}

} // namespace echorift
