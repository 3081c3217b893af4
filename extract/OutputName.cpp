/*
 * Decides whether an entry's decoded name can serve as an output file name, giving a short reason
 * when it cannot and an empty string when it can. Checks that hold for every file system come
 * first; Windows rules apply only when asked for, ending with the reserved device names.
 */
#include "extract/OutputName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace echorift {
namespace {

// The base is everything before the first dot, with trailing spaces trimmed and then uppercased:
// "com1 .wav" becomes "com1 " becomes "COM1", which is reserved.
bool isDeviceName(std::string_view name) {
    // Windows reserves these names whatever extension follows them, and ignores spaces
    // between the name and its extension ("CON .wav" is the console too).
    std::string_view base = name.substr(0, name.find('.'));
    while (base.ends_with(' '))
        base.remove_suffix(1);
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end())
        return true;
    // COM or LPT followed by a single digit; "COM10" is five characters long and passes.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           std::isdigit(static_cast<unsigned char>(upper[3]));
}

} // namespace

std::string outputNameRefusal(std::string_view utf8, bool validCp932, NameRules rules) {
    // Empty is checked first, so `back()` further down never sees an empty name.
    if (utf8.empty())
        return "empty name";
    if (utf8 == "." || utf8 == "..")
        return "names a folder, not a file";
    if (!validCp932)
        return "not valid CP932";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Only ASCII controls are refused; bytes of 0x80 and up, as in multibyte UTF-8, pass.
        if (byte < 0x20 || byte == 0x7F)
            return "control character";
        if (c == '/' || c == '\\')
            return "path separator";
    }
    if (rules == NameRules::Windows) {
        if (utf8.find(':') != std::string_view::npos)
            return "drive or stream separator";
        if (utf8.find_first_of("<>\"|?*") != std::string_view::npos)
            return "character Windows does not allow in file names";
        if (utf8.back() == '.' || utf8.back() == ' ')
            return "ends in a dot or a space";
        if (isDeviceName(utf8))
            return "reserved device name";
    }
    return {};
}

} // namespace echorift
