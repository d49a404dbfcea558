// How often one calculation goes to the heap, counted by replacing the global
// operator new for this test program alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "calc/command.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// std::pmr's default resource asks for aligned memory.
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocations;
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace yuanfen {
namespace {

const PinYinTable& BuiltIn() {
    static const PinYinTable table = [] {
        PinYinTable built;
        InitPinYinTable(built);
        return built;
    }();
    return table;
}

long AllocationsOf(std::u16string_view boy, std::u16string_view girl) {
    const long before = allocations;
    const Outcome outcome = Calculate(boy, girl, BuiltIn());
    const long after = allocations;
    EXPECT_FALSE(std::holds_alternative<Nothing>(outcome));
    return after - before;
}

TEST(Allocations, OrdinaryNamesStayOffTheHeap) {
    // The first calculation fills the code page and uppercase tables.
    Calculate(u"张三", u"李四", BuiltIn());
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
        // Names too long for the stack go to the heap once.
        {std::u16string(300, u'A'), std::u16string(300, u'B'), 1},
        {std::u16string(100, u'张'), u"李四", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boy.size() + c.girl.size());
        EXPECT_EQ(AllocationsOf(c.boy, c.girl), c.allocations);
    }
}

}  // namespace
}  // namespace yuanfen
