/*
 * Builds the requests for the pack, replacement and added-file open dialogs and for the save
 * dialog of an edited pack, from the window texts. The filter list puts the specific type first,
 * since the first filter is selected, and all files second. addedFileRequest reuses the
 * replacement request's WAV filters under its own title.
 */
#include "ui/seam/DialogRequests.h"

#include "ui/text/WindowTexts.h"

#include <utility>

namespace echorift {

OpenFileRequest packFileRequest(std::u16string initialDirectory) {
    return {std::u16string(texts::OpenPackTitle),
            {{std::u16string(texts::PackFilterName), std::u16string(texts::PackFilterPattern)},
             {std::u16string(texts::AllFilterName), std::u16string(texts::AllFilterPattern)}},
            std::move(initialDirectory)};
}

OpenFileRequest replacementFileRequest(std::u16string initialDirectory) {
    return {std::u16string(texts::ReplacementTitle),
            {{std::u16string(texts::WaveFilterName), std::u16string(texts::WaveFilterPattern)},
             {std::u16string(texts::AllFilterName), std::u16string(texts::AllFilterPattern)}},
            std::move(initialDirectory)};
}

OpenFileRequest addedFileRequest(std::u16string initialDirectory) {
    OpenFileRequest request = replacementFileRequest(std::move(initialDirectory));
    request.title = std::u16string(texts::AddedFileTitle);
    return request;
}

SaveFileRequest savePackRequest(std::u16string packPath) {
    return {std::u16string(texts::SaveAsTitle),
            {{std::u16string(texts::PackFilterName), std::u16string(texts::PackFilterPattern)},
             {std::u16string(texts::AllFilterName), std::u16string(texts::AllFilterPattern)}},
            std::move(packPath),
            std::u16string(texts::PackExtension)};
}

} // namespace echorift
