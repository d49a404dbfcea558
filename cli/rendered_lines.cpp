/*
 * Keeps the JSON line of an outcome in a slot of one shared buffer, so that asking again returns a
 * view without rendering.
 */
#include "cli/rendered_lines.h"

#include <algorithm>
#include <cassert>
#include <variant>

#include "cli/render.h"

namespace yuanfen::cli {

RenderedLines::RenderedLines(std::size_t slotBytes)
    : slotBytes_(std::min<std::size_t>(slotBytes, UINT16_MAX)), slots_(kSlots * slotBytes_) {}

std::string_view RenderedLines::Line(const Outcome& outcome) {
    std::size_t slot = kNothing;
    if (std::holds_alternative<MergeError>(outcome)) slot = kMergeError;
    if (const auto* result = std::get_if<Result>(&outcome)) {
        assert(result->index >= Result::kLowest && result->index <= Result::kHighest);
        slot = static_cast<std::size_t>(result->index - Result::kLowest);
    }
    char* const start = slots_.data() + slot * slotBytes_;
    std::uint16_t& size = sizes_[slot];
    // Size 0 marks an unfilled slot; no rendered line is empty, since JsonLine ends it with a
    // newline.
    if (size == 0) [[unlikely]] {
        longer_ = JsonLine(OutcomeJson(outcome));
        // Too long to keep: size stays 0, so the line is rendered anew each time, into longer_,
        // and the next rendering overwrites this view.
        if (longer_.size() > slotBytes_) return longer_;
        std::copy(longer_.begin(), longer_.end(), start);
        size = static_cast<std::uint16_t>(longer_.size());
    }
    return {start, size};
}

}  // namespace yuanfen::cli
