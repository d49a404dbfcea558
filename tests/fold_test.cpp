/*
 * Tests the in-place fold that shortens a list of digits by adding neighbours. ReducePairs runs
 * one pass over a DigitList and returns the last index of the shortened list, kPassFailed when it
 * cannot fold, or nothing when its yield callback asks it to stop. DigitList works directly in
 * storage owned by the caller, with one entry kept free for the zero that pads an odd list. The
 * List helper supplies that storage and the spare entry.
 */
#include "calc/fold.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace yuanfen {
namespace {

// A digit list of values, with room for the pad a pass may add.
struct List {
    // The members are initialized in the order they are declared, so room must stay declared
    // before list: Grow lengthens room and then hands its storage to the DigitList.
    explicit List(std::vector<std::int16_t> values) : room(std::move(values)), list(Grow(room)) {}

    // The count is taken before the spare entry is added, so three values give a room of four and
    // a list of three. The room must not grow afterwards, as a reallocation would leave the list
    // on freed storage.
    static DigitList Grow(std::vector<std::int16_t>& room) {
        const std::size_t n = room.size();
        room.push_back(-999);  // never read: the pad overwrites it
        return DigitList(room, n);
    }
    std::vector<std::int16_t> values() const {
        return {list.values().begin(), list.values().end()};
    }

    std::vector<std::int16_t> room;
    DigitList list;
};

TEST(ReducePairs, FoldsNeighboursModuloTenAndReturnsTheNewUpperBound) {
    struct Case {
        std::vector<std::int16_t> in;
        std::vector<std::int16_t> out;
        // Last index of the folded list, one less than its length: seven values fold to four, so
        // the bound is 3.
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
        // Sums of several hundred, and up to the 16-bit bounds.
        {{200, 55, 200, 56, -200, -56, -200, -57}, {5, 6, -6, -7}, 3, 4},
        {{30000, 2767, -20383, -1, -32000, -768}, {7, -4, -8}, 2, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        int yields = 0;
        List list(c.in);
        EXPECT_EQ(ReducePairs(list.list,
                              [&] {
                                  ++yields;
                                  return true;
                              }),
                  c.upper);
        EXPECT_EQ(list.values(), c.out);
        EXPECT_EQ(yields, c.yields);
    }
}

// A sum must fit in 16 bits before the remainder is taken: 32000 + 32000 is 64000, above 32767, so
// the pass fails. An empty list fails too, having no last index to return.
TEST(ReducePairs, FailsInsteadOfOverflowing) {
    List sums({32000, 32000, 1, 1});
    EXPECT_EQ(ReducePairs(sums.list, {}), kPassFailed);

    List empty({});
    EXPECT_EQ(ReducePairs(empty.list, {}), kPassFailed);

    // 32767 entries: padded, the list would be indexed up to 32767.
    List longest(std::vector<std::int16_t>(32767, 1));
    EXPECT_EQ(ReducePairs(longest.list, {}), kPassFailed);

    List fits(std::vector<std::int16_t>(32766, 1));
    // 32766 entries make 16383 pairs, so the last index is 16382.
    EXPECT_EQ(ReducePairs(fits.list, {}), 16382);
    EXPECT_EQ(fits.list.size(), 16383u);
    EXPECT_EQ(fits.values().front(), 2);
}

// A list too long to fold fails at once: its yield is never asked, so a
// yield that would say stop cannot turn the failure into nothing.
TEST(ReducePairs, FailsATooLongListBeforeAskingItsYield) {
    struct Case {
        std::size_t n;
        // The yield says stop at its first call. The longest list that can fold therefore ends
        // with nothing after one call, while longer ones fail with none.
        std::optional<std::int16_t> folded;
        int yields;
    } cases[] = {{32766, std::nullopt, 1}, {32767, kPassFailed, 0}, {32768, kPassFailed, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        List list(std::vector<std::int16_t>(c.n, 1));
        int yields = 0;
        EXPECT_EQ(ReducePairs(list.list,
                              [&yields] {
                                  ++yields;
                                  return false;
                              }),
                  c.folded);
        EXPECT_EQ(yields, c.yields);
    }
}

TEST(ReducePairs, TurnsAThrowingYieldIntoFailure) {
    // The exception must not leave ReducePairs; it comes back as the same value as a failed fold.
    List list({1, 2, 3, 4});
    EXPECT_EQ(ReducePairs(list.list, []() -> bool { throw std::runtime_error("closed"); }),
              kPassFailed);
}

TEST(ReducePairs, AnswersNothingWhenTheYieldSaysStop) {
    List list({1, 2, 3, 4, 5, 6});
    int yields = 0;
    // Three pairs are waiting, and the refusal at the second keeps the third from being asked
    // about.
    EXPECT_EQ(ReducePairs(list.list,
                          [&] {
                              ++yields;
                              return yields < 2;
                          }),
              std::nullopt);
    EXPECT_EQ(yields, 2);
}

TEST(DigitList, KeepsTheLastValueOfItsRoomForThePad) {
    std::vector<std::int16_t> room = {1, 2, 3};
    DigitList list(room, 3);
    // All three entries of the room were claimed, so the list is cut to two and the fold sees only
    // 1 + 2.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(ReducePairs(list, {}), 0);
    EXPECT_EQ(list.values().front(), 3);

    std::vector<std::int16_t> odd = {5, 6, 7, -999};
    DigitList padded(odd, 3);
    EXPECT_EQ(ReducePairs(padded, {}), 1);
    // 5 + 6 gives 1 and 7 + 0 gives 7, written over the first two entries. The third keeps its old
    // 7, and the fourth shows the pad written over -999.
    EXPECT_EQ(odd, (std::vector<std::int16_t>{1, 7, 7, 0}));

    // A count of 5 over no storage must give 0, not wrap around when the pad's entry is set aside.
    DigitList none(std::span<std::int16_t>(), 5);
    EXPECT_EQ(none.size(), 0u);
}

TEST(DigitList, ResizesWithinItsRoomOnly) {
    std::vector<std::int16_t> room(3, 7);
    DigitList list(room, 1);
    EXPECT_EQ(list.size(), 1u);
    // Unlike the constructor, resize may use the whole room. The entries it adds are set to 0
    // rather than showing the old sevens, and the refused resize to 4 leaves the list as it was.
    EXPECT_TRUE(list.resize(3));
    EXPECT_FALSE(list.resize(4));
    EXPECT_EQ(std::vector<std::int16_t>(list.values().begin(), list.values().end()),
              (std::vector<std::int16_t>{7, 0, 0}));
    EXPECT_TRUE(list.resize(2));
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace yuanfen
