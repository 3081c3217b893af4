/*
 * Checks the text each row of the batch list shows for a pack's status, and batchFraction, the
 * share of the whole batch that is done. The status helper builds a PackStatus from a state, a
 * count of files written and a message. damaged adds an entry-outside damage record whose number
 * shows in the failure text.
 */
#include "ui/batch/BatchRows.h"

#include <gtest/gtest.h>

namespace echorift {
namespace {

struct RowCase {
    const char* name;
    PackStatus status;
    std::u16string text;
};

void PrintTo(const RowCase& value, std::ostream* out) {
    *out << value.name;
}

PackStatus status(PackState state, std::int64_t files, std::string message = {}) {
    PackStatus result;
    result.state = state;
    result.filesWritten = files;
    result.message = std::move(message);
    return result;
}

PackStatus damaged() {
    PackStatus result = status(PackState::Failed, 149, "ファイルアクセスエラーです。");
    // With entry number 150, the row text ends in a bracketed note naming item 150 as lying
    // outside the pack.
    result.damage = {PackDamage::Kind::EntryOutside, 150};
    return result;
}

class PackRowState : public ::testing::TestWithParam<RowCase> {};

TEST_P(PackRowState, SaysWhereThePackStands) {
    EXPECT_EQ(packRowState(GetParam().status), GetParam().text);
    // The second argument says the batch has ended. Only a waiting pack reads differently then, so
    // every other state must give the same text both ways.
    if (GetParam().status.state != PackState::Waiting) {
        EXPECT_EQ(packRowState(GetParam().status, true), GetParam().text) << "the same once ended";
    }
}

// Once the batch has ended, a pack still waiting reads as never run rather than as waiting.
TEST(PackRowState, APackStillWaitingWhenTheBatchEndedNeverRan) {
    EXPECT_EQ(packRowState(status(PackState::Waiting, 0), true), u"未実行");
}

INSTANTIATE_TEST_SUITE_P(
    Batch, PackRowState,
    ::testing::Values(
        RowCase{"Waiting", status(PackState::Waiting, 0), u"待機中"},
        RowCase{"Running", status(PackState::Running, 12), u"12 個取り出し中"},
        RowCase{"Finished", status(PackState::Finished, 2000), u"完了 2000 個"},
        RowCase{"Aborted", status(PackState::Aborted, 3), u"中止 3 個"},
        RowCase{"Stopped", status(PackState::Stopped, 0), u"中止 0 個"},
        RowCase{"Failed", status(PackState::Failed, 1, "ファイルアクセスエラーです。"),
                u"失敗: ファイルアクセスエラーです。"},
        RowCase{"FailedOnADamagedPack", damaged(),
                u"失敗: ファイルアクセスエラーです。 "
                u"(150 番目の項目がパックの外にあります（パックが途中で切れています）)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchFraction, CountsEndedPacksWholeAndRunningOrAbortedOnesByTheirDirectory) {
    PackStatus running = status(PackState::Running, 0);
    running.entryCount = 4;
    running.entryLine = "3... c.wav";
    PackStatus aborted = running;
    aborted.state = PackState::Aborted;
    aborted.entryLine = "1... a.wav";
    const std::vector<PackStatus> statuses{status(PackState::Finished, 1),
                                           status(PackState::Failed, 0, "x"), running, aborted,
                                           status(PackState::Waiting, 0)};
    // Finished and failed count 1 each. Running at entry line "3... c.wav" of 4 counts 0.75,
    // aborted at "1... a.wav" counts 0.25, and waiting counts 0. Divided by 5 packs this gives 3 /
    // 5.
    EXPECT_DOUBLE_EQ(batchFraction(statuses), (1 + 1 + 0.75 + 0.25) / 5);
    EXPECT_DOUBLE_EQ(batchFraction({}), 0);
    running.entryLine.clear();
    // An empty list gives 0. A running pack whose entry line is still empty counts nothing, even
    // with its entry count set.
    EXPECT_DOUBLE_EQ(batchFraction({running}), 0);
}

} // namespace
} // namespace echorift
