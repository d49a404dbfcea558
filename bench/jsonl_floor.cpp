// The floor for yuanfen-cli --jsonl: the least a program can do and still do
// the same visible work. It reads standard input in large blocks, parses each
// line where it lies with simdjson's on-demand parser, reads both names, and
// writes one fixed answer line (TOM and MARY's, as long as a real one) or a
// fixed error line. No calculation, no checks beyond simdjson's own.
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
constexpr std::size_t kBlock = 1 << 20;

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
    simdjson::ondemand::parser parser;
    std::vector<char> in(kBlock + simdjson::SIMDJSON_PADDING);
    std::string out;
    out.reserve(2 * 64 * 1024);
    std::size_t begin = 0, end = 0;
    for (bool more = true; more;) {
        std::memmove(in.data(), in.data() + begin, end - begin);
        end -= begin;
        begin = 0;
        if (in.size() - end < simdjson::SIMDJSON_PADDING + 1) in.resize(in.size() * 2);
        const ssize_t got =
            ::read(STDIN_FILENO, in.data() + end, in.size() - simdjson::SIMDJSON_PADDING - 1 - end);
        if (got < 0) return 1;
        if (got == 0) {
            more = false;
            if (end > 0) in[end++] = '\n';  // the last line, without a line feed of its own
        }
        end += static_cast<std::size_t>(got > 0 ? got : 0);
        for (;;) {
            const char* line = in.data() + begin;
            const auto* newline = static_cast<const char*>(std::memchr(line, '\n', end - begin));
            if (newline == nullptr) break;
            const auto length = static_cast<std::size_t>(newline - line);
            simdjson::ondemand::document document;
            std::string_view boy, girl;
            const bool good = !parser.iterate(line, length, in.size() - begin).get(document) &&
                              !document["boy"].get_string().get(boy) &&
                              !document["girl"].get_string().get(girl);
            out.append(good ? kAnswer : kBad);
            if (out.size() >= 64 * 1024 && !WriteAll(out)) return 1;
            begin += length + 1;
        }
    }
    return WriteAll(out) ? 0 : 1;
}
