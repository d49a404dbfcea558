// Reads one --jsonl line: a JSON object whose "boy" and "girl" are strings
// (other fields are checked and passed over; of a repeated field the last one
// counts), or says why the line is bad. simdjson's on-demand parser finds the
// structure and every value is walked, since on demand checks only what is
// read, down to kMostNesting levels. The strings are decoded by cli/utf,
// which says why.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace yuanfen::cli {

// The deepest a line's arrays and objects may nest, its own value counted
// as the first level: simdjson's default limit. A deeper line is bad.
inline constexpr int kMostNesting = 1024;

struct Names {
    std::u16string_view boy;
    std::u16string_view girl;
};

class PairParser {
  public:
    PairParser();

    // The names on input line number (counted from 1), or why the line is bad,
    // without "line N:"; either is valid until the next call. The line is
    // followed by its line end, as LineReader leaves it: simdjson 3.0 reads
    // the byte after a top-level null.
    std::variant<Names, std::string_view> Read(const simdjson::padded_string_view& line,
                                               std::size_t number);

  private:
    enum class Field { Missing, NotString, String };
    // A field's value as read: a string's code units, decoded into a part of
    // units_ as long as the line has bytes, and what kind of value it was.
    struct Decoded {
        char16_t* begin = nullptr;
        char16_t* end = nullptr;
        Field field = Field::Missing;
    };
    void Allocate(std::size_t length);
    simdjson::error_code Walk(simdjson::ondemand::document& document);
    simdjson::error_code WalkFields(simdjson::ondemand::object& object);
    template <class Handle>
    simdjson::error_code WalkContainer(Handle& handle, simdjson::ondemand::json_type type,
                                       int depth);
    simdjson::error_code WalkValue(simdjson::ondemand::value value, int depth);
    template <class Handle>
    simdjson::error_code Scalar(Handle& handle, simdjson::ondemand::json_type type, Decoded& into);
    simdjson::error_code Decode(const char* text, Decoded& into);
    std::string_view Bad(std::string_view text, std::size_t skipped, simdjson::error_code error,
                         const char* stopped);

    simdjson::ondemand::parser parser_;
    std::vector<char16_t> units_;  // where the line's strings are decoded
    const char* lineEnd_ = nullptr;
    const char* badString_ = nullptr;  // where a string stopped being JSON
    bool rootIsObject_ = false;
    Decoded boy_;
    Decoded girl_;
    Decoded other_;  // any other string
    std::string reason_;
};

}  // namespace yuanfen::cli
