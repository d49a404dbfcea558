#include "cli/line_reader.h"

#include <algorithm>

namespace yuanfen::cli {

LineReader::LineReader(std::FILE* in, std::size_t maxBytes)
    : in_(in), maxBytes_(maxBytes), buffer_(64 * 1024) {}

bool LineReader::Fill() {
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
    return end_ > 0;
}

LineReader::Status LineReader::Next(std::string& line) {
    line.clear();
    bool tooLong = false;
    bool readAny = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (!readAny) return Status::End;
            return tooLong ? Status::TooLong : Status::Line;
        }
        readAny = true;
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto newline = std::find(first, last, '\n');
        const auto taken = static_cast<std::size_t>(newline - first);
        if (!tooLong) {
            if (line.size() + taken > maxBytes_) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(first, newline);
            }
        }
        begin_ += taken;
        if (newline != last) {
            ++begin_;
            return tooLong ? Status::TooLong : Status::Line;
        }
    }
}

}  // namespace yuanfen::cli
