/*
 * Checks failureDetail, which puts the pack's name first and then, on a new line in brackets,
 * either the system's reason for the error code or a description of the damage to the pack. With
 * neither, only the name is left. When both are given, the system's reason wins.
 */
#include "ui/text/FailureDetail.h"

#include <gtest/gtest.h>

#include <system_error>

namespace echorift {
namespace {

struct DetailCase {
    const char* name;
    std::error_code error;
    // A damage kind and the entry number it concerns, printed as in "150 番目". For NoEntryCount the
    // number is 0 and is not shown.
    PackDamage damage;
    std::u16string detail;
};

void PrintTo(const DetailCase& value, std::ostream* out) {
    *out << value.name;
}

class FailureDetailLine : public ::testing::TestWithParam<DetailCase> {};

TEST_P(FailureDetailLine, GivesTheSystemsReasonOrElseWhatIsWrongWithThePack) {
    // The expected text of the last case is built with systemReason itself, so it holds whatever
    // the platform's wording for io_error is.
    EXPECT_EQ(failureDetail(u"voice.fpk", GetParam().error, GetParam().damage), GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Text, FailureDetailLine,
    ::testing::Values(
        DetailCase{"NeitherGivesTheFileAlone", {}, {}, u"voice.fpk"},
        DetailCase{"NoEntryCount",
                   {},
                   {PackDamage::Kind::NoEntryCount, 0},
                   u"voice.fpk\n(項目数を読めません\n（パックが途中で切れています）)"},
        DetailCase{
            "RecordOutside",
            {},
            {PackDamage::Kind::RecordOutside, 7},
            u"voice.fpk\n(7 番目の項目の目録がパックの外にあります\n（目録が途中で切れています）)"},
        DetailCase{
            "EntryOutside",
            {},
            {PackDamage::Kind::EntryOutside, 150},
            u"voice.fpk\n(150 番目の項目がパックの外にあります\n（パックが途中で切れています）)"},
        DetailCase{"TheSystemsReasonComesFirst",
                   std::make_error_code(std::errc::io_error),
                   {PackDamage::Kind::EntryOutside, 150},
                   u"voice.fpk\n(" + systemReason(std::make_error_code(std::errc::io_error)) +
                       u")"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift
