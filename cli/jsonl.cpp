/*
 * Answers a stream of JSON lines in order. RunJsonl takes lines from the reader, has LineHandler
 * turn each into one line of output, and hands that to the writer before asking for the next. Bad
 * and overlong lines only clear allGood, while a failed read or write ends the loop. The views
 * passed along point into buffers that are reused, so each must be used before the next call.
 */
#include "cli/jsonl.h"

#include <cstring>
#include <variant>

#include "calc/command.h"
#include "cli/line_reader.h"
#include "cli/render.h"
#include "cli/writer.h"

namespace yuanfen::cli {

static_assert(kLinePadding >= simdjson::SIMDJSON_PADDING,
              "the reader's lines must carry the padding the parser reads into");

LineHandler::LineHandler(const PinYinTable& table) : table_(table) {}

LineResult LineHandler::Bad(std::size_t number, std::string_view why) {
    nlohmann::ordered_json json;
    json["error"] = "line " + std::to_string(number) + ": " + std::string(why);
    error_ = JsonLine(json);
    return {error_, false};
}

LineResult LineHandler::TooLong(std::size_t number) {
    return Bad(number, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

LineResult LineHandler::Handle(const simdjson::padded_string_view& line, std::size_t number) {
    const auto read = parser_.Read(line, number);
    if (const auto* why = std::get_if<std::string_view>(&read)) return Bad(number, *why);
    const Names& names = std::get<Names>(read);
    return {rendered_.Line(Calculate(names.boy, names.girl, table_)), true};
}

JsonlEnd RunJsonl(int in, int out, const PinYinTable& table) {
    LineReader reader(in);
    Writer writer(out);
    LineHandler handler(table);
    const std::string cannotWrite = "cannot write the output";
    bool allGood = true;
    std::string_view line;
    // Bad and overlong lines are counted too, so an error's number is the line's place in the
    // input.
    for (std::size_t number = 1;; ++number) {
        // Whatever is answered goes out before the next wait for input.
        if (reader.NeedsRead() && !writer.Flush()) return {allGood, {cannotWrite}};
        const auto status = reader.Next(line);
        if (status == LineReader::Status::End) break;
        // Answers already queued are still flushed, so a failed read and a failed write can both
        // be reported.
        if (status == LineReader::Status::Failed) {
            JsonlEnd end{allGood,
                         {"cannot read the input: " + std::string(std::strerror(reader.Error()))}};
            if (!writer.Flush()) end.failures.push_back(cannotWrite);
            return end;
        }
        // TooLong comes with an empty view, which Handle would report as an empty line.
        const LineResult result =
            status == LineReader::Status::TooLong
                ? handler.TooLong(number)
                : handler.Handle(simdjson::padded_string_view(line.data(), line.size(),
                                                              line.size() + kLinePadding),
                                 number);
        allGood = allGood && result.ok;
        if (!writer.Write(result.output)) return {allGood, {cannotWrite}};
    }
    if (!writer.Flush()) return {allGood, {cannotWrite}};
    return {allGood, {}};
}

}  // namespace yuanfen::cli
