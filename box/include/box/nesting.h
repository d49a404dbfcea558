// The bound on calculations inside one another that every window keeps. A
// window's yield lets a press start a calculation of its own inside the one
// that is folding, and a held Enter would otherwise nest them until the stack
// ran out; the windows of both platforms keep the same bound.
#pragma once

namespace yuanfen {

// How many calculations may run inside one another, each started by a press
// during the yield of the one before; a further press is ignored until one of
// them ends. Measured in the Linux window, each level holds about 3 KB of
// stack and, for the longest names, 430 KB of memory: 32 levels take under
// 100 KB of an 8 MB stack and about 14 MB, where an unbounded held Enter ran
// the stack out. The Windows window, whose main thread has 2 MB of stack,
// lives through a held Enter with it too.
inline constexpr int kMaxNestedCalculations = 32;

}  // namespace yuanfen
