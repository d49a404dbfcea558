/*
 * Renders an outcome's JSON line at its first use and keeps it in a slot for later calls.
 */
#include "cli/rendered_lines.h"

#include <cassert>
#include <variant>

#include "cli/render.h"

namespace yuanfen::cli {

std::string_view RenderedLines::Line(const Outcome& outcome) {
    std::size_t slot = kNothing;
    if (std::holds_alternative<MergeError>(outcome)) slot = kMergeError;
    if (const auto* result = std::get_if<Result>(&outcome)) {
        assert(result->index >= Result::kLowest && result->index <= Result::kHighest);
        slot = static_cast<std::size_t>(result->index - Result::kLowest);
    }
    std::string& line = lines_[slot];
    // Empty means not rendered yet: a rendered line has at least its line feed.
    if (line.empty()) [[unlikely]] {
        line = JsonLine(OutcomeJson(outcome));
    }
    return line;
}

}  // namespace yuanfen::cli
