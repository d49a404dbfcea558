// Counts every trip to the heap: a test program linked with counting_new.cpp
// has its global operator new replaced, so a test can read how many
// allocations a piece of work made.
#pragma once

namespace yuanfen::heap {

// How many times operator new has run in this program so far.
long Allocations();

}  // namespace yuanfen::heap
