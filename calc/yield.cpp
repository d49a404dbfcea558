/*
 * Turns a yield callback's answer, absence or exception into an Answer, without throwing.
 */
#include "calc/yield.h"

namespace yuanfen {

Answer Ask(const Yield& yield) noexcept {
    if (!yield) return Answer::GoOn;
    try {
        return yield() ? Answer::GoOn : Answer::Stop;
    } catch (...) {
        return Answer::Threw;
    }
}

}  // namespace yuanfen
