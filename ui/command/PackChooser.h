#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// The program's current folder, in the system's form; empty when the system does not tell it.
std::u16string currentFolder();

/// The folder the pack chooser of the main window starts in: the pack path's field as it stands
/// (a file's path too: the chooser opens its folder), or `current` while the field is empty.
std::u16string packChooserFolder(std::u16string_view packPath, std::u16string_view current);

/// The same, from the program's current folder.
std::u16string packChooserFolder(std::u16string_view packPath);

} // namespace echorift
