/*
 * Checks that groupedDigits writes an int64 with a comma before each group of three digits counted
 * from the right. It must keep a leading minus and handle zero and the smallest int64, whose
 * magnitude has no positive int64.
 */
#include "ui/text/DigitGrouping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace echorift {
namespace {

struct GroupingCase {
    std::int64_t number;
    std::u16string text;
};

void PrintTo(const GroupingCase& value, std::ostream* out) {
    *out << value.number;
}

class DigitGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(DigitGrouping, PutsACommaBetweenEveryThreeDigits) {
    EXPECT_EQ(groupedDigits(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DigitGrouping,
                         ::testing::Values(GroupingCase{0, u"0"}, GroupingCase{999, u"999"},
                                           GroupingCase{1000, u"1,000"},
                                           GroupingCase{1234567, u"1,234,567"},
                                           GroupingCase{-1204, u"-1,204"},
                                           GroupingCase{INT64_MIN, u"-9,223,372,036,854,775,808"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. Negative
                             // numbers are therefore named by their index, and the others by their
                             // digits, as Digits1234567.
                             const std::int64_t n = info.param.number;
                             return n < 0 ? "Minus" + std::to_string(info.index)
                                          : "Digits" + std::to_string(n);
                         });

} // namespace
} // namespace echorift
