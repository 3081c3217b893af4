#pragma once

#include "extract/EntrySelection.h"
#include "platform/FileSystem.h"
#include "ui/command/CommandWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace echorift {

/// The skip count the extract button gives a run: `Text3`'s number while `Check1` is checked,
/// otherwise 0; a text that is no number counts as 0.
std::int32_t skipCountToRun(bool checked, std::u16string_view text);

/// Checks the pack path on `fileSystem`; when it does not pass, shows its message and gives its
/// field the focus. True when a run may start.
bool checkPackPath(CommandWindow& window, FileSystem& fileSystem = localFileSystem());

/// The output folder a run writes into (the field's, or the default while it is empty), once the
/// user confirmed the run and the folder is there or was made on `fileSystem` after asking;
/// nothing when the user declined, or when the folder could not be made (its message shown, its
/// field given the focus). The question asked is `confirmation`, or the main window's.
std::optional<std::u16string> confirmedOutputFolder(RunStartWindow& window,
                                                    FileSystem& fileSystem = localFileSystem(),
                                                    std::u16string_view confirmation = {});

/// The extract command for the entries chosen: the last run's status line cleared, the pack check,
/// the output folder, the confirmation, the output folder made where it is missing and the user
/// wants it, then the run with the window's input taken away. What the run throws is shown; the
/// window takes input again, says in its status line how the run ended and comes to the front
/// whatever the run did. The checks and the folder go through `fileSystem`; the run is the window's
/// own.
void runExtractCommand(CommandWindow& window, std::int32_t nSkip, const EntrySelection& entries,
                       FileSystem& fileSystem = localFileSystem());

/// The pack path's field changed: the status line, which told of the last pack's run, is
/// cleared.
void packPathChanged(CommandWindow& window);

} // namespace echorift
