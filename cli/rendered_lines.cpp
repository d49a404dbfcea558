#include "cli/rendered_lines.h"

#include <cassert>

#include "calc/index.h"
#include "cli/render.h"

namespace yuanfen::cli {

RenderedLines::RenderedLines()
    : mergeError_(JsonLine(OutcomeJson(MergeErrorOutcome()))),
      nothing_(JsonLine(OutcomeJson(NothingOutcome()))) {
    for (std::size_t at = 0; at < results_.size(); ++at) {
        const auto index = static_cast<std::int16_t>(kLowest + static_cast<int>(at));
        results_[at] = JsonLine(OutcomeJson(ResultOutcome(index, Verdict(index))));
    }
}

std::string_view RenderedLines::Line(const Outcome& outcome) const {
    switch (outcome.kind) {
        case OutcomeKind::Nothing:
            return nothing_;
        case OutcomeKind::MergeError:
            return mergeError_;
        case OutcomeKind::Result:
            break;
    }
    assert(outcome.index >= kLowest && outcome.index - kLowest < static_cast<int>(results_.size()));
    return results_[static_cast<std::size_t>(outcome.index - kLowest)];
}

}  // namespace yuanfen::cli
