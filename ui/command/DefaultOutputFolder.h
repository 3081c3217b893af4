#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// The output folder a window offers before the user chooses one: the program's own folder,
/// or the user's home folder where the program's folder cannot be written (an installed program
/// such as one in /usr/bin or C:\Program Files).
std::u16string defaultOutputFolder(std::u16string_view programFolder, bool programFolderWritable,
                                   std::u16string_view homeFolder);

} // namespace echorift
