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
    Warning,  ///< Exclamation icon and an OK button: told, nothing to decide.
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

/// What the save-file dialog is asked to show; it asks before a file is replaced.
struct SaveFileRequest {
    std::u16string title;
    std::vector<FileFilter> filters; ///< The first is selected.
    std::u16string initialPath;      ///< The file proposed, with its folder.
    std::u16string defaultExtension; ///< Added to a name typed without one: "fpk".
};

/// The pack chooser's request: the pack filter first, then all files.
OpenFileRequest packFileRequest(std::u16string initialDirectory);
/// The replacement chooser's request: WAV files first, then all files.
OpenFileRequest replacementFileRequest(std::u16string initialDirectory);
/// The request of the open dialog for a WAV file to add, starting in `initialDirectory`.
OpenFileRequest addedFileRequest(std::u16string initialDirectory);
/// The request of the save dialog for an edited pack, proposing `packPath` itself.
SaveFileRequest savePackRequest(std::u16string packPath);

} // namespace echorift
