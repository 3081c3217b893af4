/*
 * Builds the open-file request for choosing a pack: its title, the pack filter and then the
 * all-files filter, and the caller's starting folder.
 */
#include "ui/DialogRequests.h"

#include "ui/WindowTexts.h"

#include <utility>

namespace echorift {

OpenFileRequest packFileRequest(std::u16string initialDirectory) {
    return {std::u16string(texts::OpenPackTitle),
            {{std::u16string(texts::PackFilterName), std::u16string(texts::PackFilterPattern)},
             {std::u16string(texts::AllFilterName), std::u16string(texts::AllFilterPattern)}},
            std::move(initialDirectory)};
}

} // namespace echorift
