#include "ui/command/DefaultOutputFolder.h"

namespace echorift {

std::u16string defaultOutputFolder(std::u16string_view programFolder, bool programFolderWritable,
                                   std::u16string_view homeFolder) {
    if (programFolderWritable || homeFolder.empty())
        return std::u16string(programFolder);
    return std::u16string(homeFolder);
}

} // namespace echorift
