/*
 * Builds a run's output folder from typed text on UTF-16 strings.
 */
#include "OutputFolder.h"

#include "FieldText.h"

namespace echorift {

std::u16string normaliseOutputFolder(std::u16string_view text, std::u16string_view ownFolder,
                                     SeparatorRules rules) {
    std::u16string folder = trimSpaces(text);
    if (folder.empty())
        folder = ownFolder;
    // The emptiness check guards back() when ownFolder is empty as well.
    if (!folder.empty() &&
        (folder.back() == u'\\' || (rules == SeparatorRules::Posix && folder.back() == u'/')))
        folder.pop_back();
    return folder;
}

} // namespace echorift
