#pragma once

#include "extract/BatchRun.h"

#include <string>
#include <vector>

namespace echorift {

/// What a pack's row in the batch window says of it: "待機中", "n 個取り出し中", "完了 n 個",
/// "失敗: message"; a pack the abort or a stop ended, "中止 n 個" (n: files written); once the
/// batch has `ended`, a pack still waiting never ran: "未実行".
std::u16string packRowState(const PackStatus& status, bool ended = false);

/// How far the whole batch has come, from 0 to 1: a pack that finished or failed counts whole, a
/// running or aborted one by the share of its directory passed.
double batchFraction(const std::vector<PackStatus>& statuses);

} // namespace echorift
