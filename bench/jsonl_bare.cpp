// A second floor for yuanfen-cli --jsonl, written the way simdjson's own
// examples are: all of standard input read into one padded buffer first,
// then each line parsed where it lies with the on-demand parser, both names
// read, and the same fixed answer or error line as bench/jsonl_floor.cpp
// written. bench/run.sh times both and takes the faster as the floor, so the
// floor is no slower than either way of writing it.
#include <simdjson.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kAnswer =
    R"({"outcome":"result","index":14,"verdict":"有点距离, 没关系, 加油哈. 还可以努力追求.",)"
    R"("title":"缘分测试 - 测试结果","icon":"information",)"
    R"("text":"缘分指数: 14%\r\n\r\n有点距离, 没关系, 加油哈. 还可以努力追求."})"
    "\n";
constexpr std::string_view kBad = "{\"error\":\"bad line\"}\n";

bool WriteAll(std::string& out) {
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t wrote = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    out.clear();
    return true;
}

}  // namespace

int main() {
    std::vector<char> in(1 << 20);
    std::size_t size = 0;
    for (;;) {
        if (in.size() - size < simdjson::SIMDJSON_PADDING + (1 << 16)) in.resize(in.size() * 2);
        const ssize_t got =
            ::read(STDIN_FILENO, in.data() + size, in.size() - size - simdjson::SIMDJSON_PADDING);
        if (got < 0) return 1;
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    simdjson::ondemand::parser parser;
    std::string out;
    out.reserve(2 * 64 * 1024);
    for (std::size_t begin = 0; begin < size;) {
        const char* line = in.data() + begin;
        const auto* newline = static_cast<const char*>(std::memchr(line, '\n', size - begin));
        const std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(newline - line) : size - begin;
        simdjson::ondemand::document document;
        std::string_view boy, girl;
        const bool good = !parser.iterate(line, length, in.size() - begin).get(document) &&
                          !document["boy"].get_string().get(boy) &&
                          !document["girl"].get_string().get(girl);
        out.append(good ? kAnswer : kBad);
        if (out.size() >= 64 * 1024 && !WriteAll(out)) return 1;
        begin += length + 1;
    }
    return WriteAll(out) ? 0 : 1;
}
