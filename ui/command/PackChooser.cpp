/*
 * Works out the folder the main window's pack chooser opens in: the field's text, or the current
 * folder while the field is empty.
 */
#include "ui/command/PackChooser.h"

#include <filesystem>
#include <system_error>

namespace echorift {

std::u16string currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // The error_code overload of current_path is used, so a failure gives an empty folder instead
    // of throwing.
    return error ? std::u16string() : folder.u16string();
}

std::u16string packChooserFolder(std::u16string_view packPath, std::u16string_view current) {
    return std::u16string(packPath.empty() ? current : packPath);
}

std::u16string packChooserFolder(std::u16string_view packPath) {
    return packPath.empty() ? currentFolder() : std::u16string(packPath);
}

} // namespace echorift
