#include "cli/rendered_lines.h"

#include <cassert>
#include <variant>

#include "cli/render.h"

namespace yuanfen::cli {

std::string_view RenderedLines::Line(const Outcome& outcome) {
    std::string* line = &nothing_;
    if (std::holds_alternative<MergeError>(outcome)) line = &mergeError_;
    if (const auto* result = std::get_if<Result>(&outcome)) {
        assert(result->index >= kLowest &&
               result->index - kLowest < static_cast<int>(results_.size()));
        line = &results_[static_cast<std::size_t>(result->index - kLowest)];
    }
    if (line->empty()) *line = JsonLine(OutcomeJson(outcome));
    return *line;
}

}  // namespace yuanfen::cli
