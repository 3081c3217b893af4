#pragma once

#include "extract/EntrySelection.h"
#include "ui/command/MainWindow.h"

#include <string>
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

} // namespace echorift
