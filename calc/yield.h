// The fold hands control back to its caller's event loop as it goes; the caller
// says how. A window passes its event processing, a test a counter, the command
// line nothing at all.
#pragma once

#include <functional>

namespace yuanfen {

using Yield = std::function<void()>;

}  // namespace yuanfen
