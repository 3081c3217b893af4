#pragma once

#include "ui/contents/PackContents.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/PackEdits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// 置き換え...: marks `row`'s entry to be replaced by `file`, or by the file the user chooses
/// where `file` is empty. A refusal is shown with the file and the system's reason, the warning
/// of another format with the file.
void replaceEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                  std::u16string file = {});
/// 追加... (or a WAV file dropped onto the list, not onto a row): marks `file`, or the file the
/// user chooses where it is empty, to be added after the pack's `entryCount` entries; a refusal
/// is shown with the file. Returns whether it was marked.
bool addEntry(EditorWindow& window, PackEdits& edits, std::int32_t entryCount,
              std::u16string file = {});
/// 削除 (or the Delete key): marks the entries `indices` to be removed.
void removeEntries(EditorWindow& window, PackEdits& edits,
                   const std::vector<std::int32_t>& indices);
/// 名前の変更 (or F2), once the name is edited: marks `row`'s entry to be named `name`, or
/// refuses at once a name that does not fit 16 bytes of CP932, with its count. Returns whether
/// the name was taken.
bool renameEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                 std::u16string_view name);
/// 元に戻す: takes the marks of the entries `indices` away.
void undoReplacements(EditorWindow& window, PackEdits& edits,
                      const std::vector<std::int32_t>& indices);
/// True when the window may close: it has no marks, or the user lets them go.
bool mayDiscardMarks(EditorWindow& window, const PackEdits& edits);
/// ファイル → 名前を付けて保存...: writes the pack with its marked replacements to the file the
/// user chooses, the pack itself included, through the progress window; then shows the saved
/// pack. A pack changed since it was opened is refused; every failure is shown in Japanese with
/// its file and the system's reason.
void saveEdits(EditorWindow& window, PackEdits& edits);

} // namespace echorift
