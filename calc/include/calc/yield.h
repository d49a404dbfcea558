// The fold hands control back to its caller's event loop as it goes, and asks
// whether to go on: a window passes its event processing and says stop once it
// is closing, a test passes a counter, the command line nothing at all. A stop
// is an answer, not an exception, so nothing has to unwind through the core.
#pragma once

#include <functional>

namespace yuanfen {

// True to go on, false to stop the calculation; an empty Yield always goes on.
using Yield = std::function<bool()>;

// What asking a yield gives: go on, stop, or a failure when the yield threw.
enum class Answer { GoOn, Stop, Threw };

// Runs yield, if any, and gives its answer.
Answer Ask(const Yield& yield) noexcept;

}  // namespace yuanfen
