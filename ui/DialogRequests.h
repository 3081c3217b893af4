#pragma once

#include <string>
#include <vector>

namespace echorift {

/// The kinds of message box the program shows; all are titled "Echorift".
enum class MessageKind {
    Error,       ///< Stop icon and an OK button.
    Information, ///< Information icon and an OK button.
    Confirm,     ///< Exclamation icon, OK (the default) and Cancel.
    Question, ///< Question icon, はい (the default; answers Ok) and いいえ (answers Cancel).
};

enum class MessageAnswer { Ok, Cancel };

/// One choice of the open-file dialog's type list.
struct FileFilter {
    std::u16string description; ///< "fpkファイル(*.fpk)"
    std::u16string pattern;     ///< "*.fpk"
};

/// What the open-file dialog is asked to show.
struct OpenFileRequest {
    std::u16string title;
    std::vector<FileFilter> filters; ///< The first is selected.
    std::u16string initialDirectory;
};

/// The pack chooser's request: the pack filter first, then all files.
OpenFileRequest packFileRequest(std::u16string initialDirectory);

} // namespace echorift
