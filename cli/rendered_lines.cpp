#include "cli/rendered_lines.h"

#include <cassert>

#include "cli/render.h"

namespace yuanfen::cli {

std::string_view RenderedLines::Line(const Outcome& outcome) {
    std::string* line = &nothing_;
    if (outcome.kind == OutcomeKind::MergeError) line = &mergeError_;
    if (outcome.kind == OutcomeKind::Result) {
        assert(outcome.index >= kLowest &&
               outcome.index - kLowest < static_cast<int>(results_.size()));
        line = &results_[static_cast<std::size_t>(outcome.index - kLowest)];
    }
    if (line->empty()) *line = JsonLine(OutcomeJson(outcome));
    return *line;
}

}  // namespace yuanfen::cli
