// How often one calculation goes to the heap, counted by replacing the global
// operator new for this test program alone.
#include <gtest/gtest.h>

#include <string>

#include "calc/command.h"
#include "calc/pinyin.h"
#include "support/counting_new.h"

namespace yuanfen {
namespace {

long AllocationsOf(std::u16string_view boy, std::u16string_view girl) {
    const long before = heap::Allocations();
    const Outcome outcome = Calculate(boy, girl, BuiltInPinYinTable());
    const long after = heap::Allocations();
    EXPECT_FALSE(std::holds_alternative<Nothing>(outcome));
    return after - before;
}

TEST(Allocations, OrdinaryNamesStayOffTheHeap) {
    // The built-in table is built once, on first use.
    Calculate(u"张三", u"李四", BuiltInPinYinTable());
    struct Case {
        std::u16string boy;
        std::u16string girl;
        long allocations;
    } cases[] = {
        {u"张三", u"李四", 0},
        {u"梁山伯", u"祝英台", 0},
        {u"TOM", u"MARY", 0},
        {u"Orpheus", u"Eurydice", 0},
        {u"张三", u"Mary", 0},  // the merge error
        // Names too long for the stack go to the heap: once for the joined
        // names, once for their digits.
        {std::u16string(300, u'A'), std::u16string(300, u'B'), 2},
        {std::u16string(100, u'张'), u"李四", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boy.size() + c.girl.size());
        EXPECT_EQ(AllocationsOf(c.boy, c.girl), c.allocations);
    }
}

}  // namespace
}  // namespace yuanfen
