#include "calc/fold.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace yuanfen {
namespace {

TEST(ReducePairs, FoldsNeighboursModuloTenAndReturnsTheNewUpperBound) {
    struct Case {
        DigitList in;
        DigitList out;
        std::int16_t upper;
        int yields;  // one a pair
    } cases[] = {
        {{20, 15, 13, 13, 1, 18, 25}, {5, 6, 9, 5}, 3, 4},  // TOMMARY, padded
        {{5, 6, 9, 5}, {1, 4}, 1, 2},
        {{26, 8, 1, 14, 7, 19, 1, 14, 12, 9, 19, 9}, {4, 5, 6, 5, 1, 8}, 5, 6},  // zhangsanlisi
        {{4, 5, 6, 5, 1, 8}, {9, 1, 9}, 2, 3},
        {{9, 1, 9}, {0, 9}, 1, 2},
        {{1, 2, 3}, {3, 3}, 1, 2},
        {{1, 2, 3, 4, 5}, {3, 7, 5}, 2, 3},
        {{3, 7, 5}, {0, 5}, 1, 2},
        {{7}, {7}, 0, 1},
        {{9, 9}, {8}, 0, 1},
        {{13, 0}, {3}, 0, 1},
        {{-1, -1, 1}, {-2, 1}, 1, 2},  // remainders keep the dividend's sign
        {{-9, -8}, {-7}, 0, 1},
        {{-13, 0}, {-3}, 0, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        int yields = 0;
        DigitList list = c.in;
        EXPECT_EQ(ReducePairs(list,
                              [&] {
                                  ++yields;
                                  return true;
                              }),
                  c.upper);
        EXPECT_EQ(list, c.out);
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(ReducePairs, FailsInsteadOfOverflowing) {
    DigitList sums = {32000, 32000, 1, 1};
    EXPECT_EQ(ReducePairs(sums, {}), -1);

    DigitList empty;
    EXPECT_EQ(ReducePairs(empty, {}), -1);

    // 32767 entries: the pad makes the upper bound 32767 and the pair index
    // 2 * 16384 no longer fits in 16 bits.
    DigitList longest(32767, 1);
    EXPECT_EQ(ReducePairs(longest, {}), -1);

    DigitList fits(32766, 1);
    EXPECT_EQ(ReducePairs(fits, {}), 16382);
    EXPECT_EQ(fits.size(), 16383u);
    EXPECT_EQ(fits.front(), 2);
}

TEST(ReducePairs, TurnsAThrowingYieldIntoFailure) {
    DigitList list = {1, 2, 3, 4};
    EXPECT_EQ(ReducePairs(list, []() -> bool { throw std::runtime_error("closed"); }), -1);
}

TEST(ReducePairs, StopsWhenTheYieldSaysSo) {
    DigitList list = {1, 2, 3, 4, 5, 6};
    int yields = 0;
    EXPECT_EQ(ReducePairs(list,
                          [&] {
                              ++yields;
                              return yields < 2;
                          }),
              -2);
    EXPECT_EQ(yields, 2);
}

}  // namespace
}  // namespace yuanfen
