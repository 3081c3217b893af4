#pragma once

#include "ui/contents/PackContents.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/PackEdits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace echorift {

/// 置き換え...: marks `row`'s entry to be replaced by `file`, or by the file the user chooses
/// where `file` is empty. A refusal is shown with the file and the system's reason, the warning
/// of another format with the file.
void replaceEntry(EditorWindow& window, PackEdits& edits, const ContentsRow& row,
                  std::u16string file = {});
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
