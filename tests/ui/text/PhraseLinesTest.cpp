/*
 * Checks brokenAtPhrases, which breaks a line wider than the given columns at its last boundary
 * that fits. A boundary comes after a full stop, before an opening bracket, or at a space, which
 * is dropped. Lines that fit, breaks already present such as \r, and lines with no boundary are
 * left as they are.
 */
#include "ui/text/PhraseLines.h"

#include <gtest/gtest.h>

#include <ostream>

namespace echorift {
namespace {

struct PhraseCase {
    const char* name;
    std::u16string text;
    int columns;
    std::u16string lines;
};

void PrintTo(const PhraseCase& value, std::ostream* out) {
    *out << value.name;
}

class PhraseLines : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseLines, BreakLongLinesAtTheirLastPhraseBoundaryThatFits) {
    EXPECT_EQ(brokenAtPhrases(GetParam().text, GetParam().columns), GetParam().lines);
}

// Wide characters take two columns each. "一二三。四五六。" has eight characters, yet at 8 columns it
// breaks into two lines of four characters.
INSTANTIATE_TEST_SUITE_P(
    Text, PhraseLines,
    ::testing::Values(
        PhraseCase{"ShortLinesStay", u"取り出しが終わりました。\r開始しますか？", 60,
                   u"取り出しが終わりました。\r開始しますか？"},
        PhraseCase{"AfterAFullStop",
                   u"パックの目録が途中で切れています。読めた項目だけを一覧にします。", 48,
                   u"パックの目録が途中で切れています。\n読めた項目だけを一覧にします。"},
        PhraseCase{"BeforeAnOpeningBracket",
                   u"完了: 13 個のファイルを書き出しました（7 個は WAV ではありません）", 50,
                   u"完了: 13 個のファイルを書き出しました\n（7 個は WAV ではありません）"},
        PhraseCase{"AtASpaceWhichIsDropped", u"abc def ghi", 8, u"abc def\nghi"},
        PhraseCase{"EveryLineOnItsOwn", u"一二三。四五六。\n七八九。十", 8,
                   u"一二三。\n四五六。\n七八九。\n十"},
        PhraseCase{"NoBoundaryLeavesTheLineWhole", u"/home/yuki/とても深いフォルダ/a.fpk", 10,
                   u"/home/yuki/とても深いフォルダ/a.fpk"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift
