#pragma once

#include "extract/EntrySelection.h"
#include "platform/FileSystem.h"
#include "ui/command/MainWindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// "まとめて取り出す": the batch window over the main window, listing `packs`, with the main
/// window's output folder; "出力先フォルダを開く" is brought up to date once it has closed.
void openBatch(MainWindow& window, const std::vector<std::u16string>& packs);

/// "内容一覧": the pack path is checked as the extract button checks it (a failure shows its
/// message and gives the field the focus); a pack that passes gets its contents window.
void openContents(MainWindow& window);

/// The contents window's extract button: the extract command for the entries chosen, without
/// skipping, its messages over `over`, the contents window.
void extractChosenEntries(CommandWindow& over, const EntrySelection& entries);

/// A drop of files on `field`, each dropped item's path in its order (an empty path standing
/// for an item that is no local file). Several on the pack path make a batch of those that are
/// files; otherwise the first path, trimmed of spaces, goes into the field. Nothing lands while
/// the window takes no input.
void dropOnPathField(MainWindow& window, PathField field, const std::vector<std::u16string>& paths);

/// "出力先フォルダを開く": the folder a run would write into, shown by the system's file manager;
/// the item is brought up to date first (the folder may be gone), and a system without a program
/// to open folders is told of in a message naming the folder.
void openOutputFolder(MainWindow& window, FileSystem& fileSystem = localFileSystem());

/// Whether a second start with the argument text `arguments` hands it to the running program:
/// only a pack path does (a double-click on a pack); a bare second start ends silently.
bool handsOverArguments(std::u16string_view arguments);

/// A second start handed over `arguments`, its argument text: it goes into the pack path's field
/// as the first start's does, unless the window takes no input (a run lasts); the window comes to
/// the front either way.
void takeHandedArguments(MainWindow& window, std::u16string_view arguments);

} // namespace echorift
