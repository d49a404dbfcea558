#include "cli/pair_parser.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

namespace ondemand = simdjson::ondemand;
using simdjson::error_code;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Whether text opens with a byte order mark. Its first byte is looked at
// first: a line seldom starts so, and the whole comparison is a call.
bool StartsWithBom(std::string_view text) {
    return !text.empty() && text.front() == kBom.front() && text.starts_with(kBom);
}

// Bytes below 0x20 that JSON allows nowhere: outside strings only blanks may
// stand, and inside them every control character is escaped.
constexpr std::string_view kControls(
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F",
    29);

// The line length the parser and the decoded strings are set up for at first;
// a longer line makes them grow.
constexpr std::size_t kFirstLength = 4 * 1024;

bool IsContainer(ondemand::json_type type) {
    return type == ondemand::json_type::object || type == ondemand::json_type::array;
}

}  // namespace

// Makes the parser ready for lines of up to length bytes. simdjson's checking
// builds note where each open level began, and a line can open one a byte.
void PairParser::Allocate(std::size_t length) {
    if (parser_.allocate(length, length + 1) != simdjson::SUCCESS) throw std::bad_alloc();
}

PairParser::PairParser() : units_(3 * kFirstLength) { Allocate(kFirstLength); }

std::variant<Names, std::string_view> PairParser::Read(const simdjson::padded_string_view& line,
                                                       std::size_t number) {
    std::string_view text = line;
    std::size_t skipped = 0;
    // A byte order mark may open the input, and is passed over there; on any
    // other line it is a stray character, whatever the parser would make of it.
    if (number == 1 && StartsWithBom(text)) {
        text.remove_prefix(kBom.size());
        skipped = kBom.size();
    }
    if (StartsWithBom(text)) {
        reason_ = "not valid JSON (a byte order mark at byte " + std::to_string(skipped + 1) + ")";
        return reason_;
    }

    const std::size_t length = text.size();
    if (length > parser_.capacity()) Allocate(std::bit_ceil(length));
    // A string takes no more code units than the line has bytes, and its
    // decoding may write a few past them.
    const std::size_t perString = length + kJsonStringOverrun;
    if (units_.size() < 3 * perString) units_.resize(3 * std::bit_ceil(perString));
    boy_ = {units_.data(), units_.data(), Field::Missing};
    girl_ = {units_.data() + perString, units_.data() + perString, Field::Missing};
    other_ = {units_.data() + 2 * perString, units_.data() + 2 * perString, Field::Missing};
    lineEnd_ = text.data() + length;
    badString_ = nullptr;

    ondemand::document document;
    error_code error =
        parser_.iterate(text.data(), length, line.capacity() - skipped).get(document);
    if (error == simdjson::MEMALLOC) throw std::bad_alloc();
    const char* stopped = nullptr;
    if (error == simdjson::SUCCESS) {
        error = Walk(document);
        // Past the end once all is read; anywhere else, where reading stopped.
        if (document.current_location().get(stopped) != simdjson::SUCCESS) stopped = lineEnd_;
        if (error == simdjson::SUCCESS && stopped != lineEnd_) error = simdjson::TRAILING_CONTENT;
        if (error == simdjson::STRING_ERROR) stopped = badString_;
    }
    if (error != simdjson::SUCCESS) return Bad(text, skipped, error, stopped);

    if (!rootIsObject_) return "not a JSON object";
    for (const auto& [decoded, name] : {std::pair{&boy_, "boy"}, std::pair{&girl_, "girl"}}) {
        if (decoded->field == Field::Missing) {
            reason_ = std::string("missing field \"") + name + "\"";
            return reason_;
        }
        if (decoded->field == Field::NotString) {
            reason_ = std::string("field \"") + name + "\" is not a string";
            return reason_;
        }
    }
    return Names{{boy_.begin, static_cast<std::size_t>(boy_.end - boy_.begin)},
                 {girl_.begin, static_cast<std::size_t>(girl_.end - girl_.begin)}};
}

error_code PairParser::Walk(ondemand::document& document) {
    ondemand::json_type type;
    if (const auto error = document.type().get(type)) return error;
    rootIsObject_ = type == ondemand::json_type::object;
    if (!IsContainer(type)) return Scalar(document, type, other_);
    if (!rootIsObject_) return WalkContainer(document, type, 1);
    ondemand::object object;
    if (const auto error = document.get_object().get(object)) return error;
    return WalkFields(object);
}

// The fields of the object the line is, where the names are.
error_code PairParser::WalkFields(ondemand::object& object) {
    for (auto taken : object) {
        if (const auto error = taken.error()) return error;
        ondemand::field& field = taken.value_unsafe();
        const char* key = field.key().raw();
        Decoded* into = &other_;
        // The usual spelling needs no decoding; the line's padding lets the
        // comparison read past a short key.
        if (std::memcmp(key, "boy\"", 4) == 0) {
            into = &boy_;
        } else if (std::memcmp(key, "girl", 4) == 0 && key[4] == '"') {
            into = &girl_;
        } else {
            if (const auto error = Decode(key, other_)) return error;
            const std::u16string_view name(other_.begin,
                                           static_cast<std::size_t>(other_.end - other_.begin));
            if (name == u"boy") into = &boy_;
            if (name == u"girl") into = &girl_;
        }
        ondemand::value& value = field.value();
        ondemand::json_type type;
        if (const auto error = value.type().get(type)) return error;
        if (IsContainer(type)) {
            into->field = Field::NotString;
            if (const auto error = WalkContainer(value, type, 2)) return error;
        } else if (type == ondemand::json_type::string) {
            ondemand::raw_json_string raw;
            if (const auto error = value.get_raw_json_string().get(raw)) return error;
            if (const auto error = Decode(raw.raw(), *into)) return error;
        } else if (const auto error = Scalar(value, type, *into)) {
            return error;
        }
    }
    return simdjson::SUCCESS;
}

// Every child of the container at handle, a document or a value, at depth
// (the line's own value is at 1); DEPTH_ERROR past kMostNesting.
template <class Handle>
error_code PairParser::WalkContainer(Handle& handle, ondemand::json_type type, int depth) {
    if (depth > kMostNesting) return simdjson::DEPTH_ERROR;
    if (type == ondemand::json_type::object) {
        ondemand::object object;
        if (const auto error = handle.get_object().get(object)) return error;
        for (auto taken : object) {
            ondemand::field field;
            if (const auto error = std::move(taken).get(field)) return error;
            if (const auto error = Decode(field.key().raw(), other_)) return error;
            if (const auto error = WalkValue(field.value(), depth)) return error;
        }
    } else {
        ondemand::array array;
        if (const auto error = handle.get_array().get(array)) return error;
        for (auto taken : array) {
            ondemand::value value;
            if (const auto error = std::move(taken).get(value)) return error;
            if (const auto error = WalkValue(value, depth)) return error;
        }
    }
    return simdjson::SUCCESS;
}

// The value inside a container at depth.
error_code PairParser::WalkValue(ondemand::value value, int depth) {
    ondemand::json_type type;
    if (const auto error = value.type().get(type)) return error;
    if (IsContainer(type)) return WalkContainer(value, type, depth + 1);
    return Scalar(value, type, other_);
}

// Reads the value at handle, a document or a value, that is no container; a
// string's code units go to into.
template <class Handle>
error_code PairParser::Scalar(Handle& handle, ondemand::json_type type, Decoded& into) {
    into.field = Field::NotString;
    switch (type) {
        case ondemand::json_type::string: {
            ondemand::raw_json_string raw;
            if (const auto error = handle.get_raw_json_string().get(raw)) return error;
            return Decode(raw.raw(), into);
        }
        case ondemand::json_type::number: {
            double number;
            return handle.get_double().get(number);
        }
        case ondemand::json_type::boolean: {
            bool boolean;
            return handle.get_bool().get(boolean);
        }
        case ondemand::json_type::null: {
            bool null;
            if (const auto error = handle.is_null().get(null)) return error;
            return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
        }
        default:
            return simdjson::INCORRECT_TYPE;
    }
}

// Decodes the string whose text starts at text; STRING_ERROR, noting where,
// for one that is not JSON.
error_code PairParser::Decode(const char* text, Decoded& into) {
    const JsonStringEnd end = DecodeJsonString(text, lineEnd_, into.begin);
    if (end.stop != lineEnd_ && *end.stop == '"') {
        into.end = end.units;
        into.field = Field::String;
        return simdjson::SUCCESS;
    }
    badString_ = end.stop;
    return simdjson::STRING_ERROR;
}

std::string_view PairParser::Bad(std::string_view text, std::size_t skipped, error_code error,
                                 const char* stopped) {
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return "empty line";
    const auto byte = [&](std::size_t offset) { return std::to_string(skipped + offset + 1); };
    // These two alone make a line bad, wherever the parser stopped.
    if (const std::size_t bad = Utf8ErrorAt(text); bad != std::string_view::npos) {
        reason_ = "not valid UTF-8 (at byte " + byte(bad) + ")";
        return reason_;
    }
    if (const std::size_t control = text.find_first_of(kControls);
        control != std::string_view::npos) {
        reason_ = std::string("not valid JSON (") +
                  (text[control] == '\0' ? "a NUL byte" : "a control character") + " at byte " +
                  byte(control) + ")";
        return reason_;
    }
    if (error == simdjson::DEPTH_ERROR) {
        reason_ = "nested deeper than " + std::to_string(kMostNesting) + " levels";
        return reason_;
    }
    if (stopped == lineEnd_) return "not valid JSON (the line ends early)";
    // Only the parser's first pass stops before a place in the line is known.
    const std::string at = stopped != nullptr
                               ? " at byte " + byte(static_cast<std::size_t>(stopped - text.data()))
                               : "";
    switch (error) {
        case simdjson::UNCLOSED_STRING:
            return "not valid JSON (a string is not closed)";
        case simdjson::UNESCAPED_CHARS:
            return "not valid JSON (a tab or CR inside a string)";
        case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
            return rootIsObject_
                       ? "not valid JSON (the object is not closed, or something follows it)"
                       : "not valid JSON (the array is not closed, or something follows it)";
        case simdjson::STRING_ERROR:
            reason_ = "not valid JSON (a bad escape" + at + ")";
            break;
        case simdjson::NUMBER_ERROR:
            reason_ = "not valid JSON (a bad number" + at + ")";
            break;
        default:
            reason_ = at.empty() ? "not valid JSON" : "not valid JSON (" + at.substr(1) + ")";
            break;
    }
    return reason_;
}

}  // namespace yuanfen::cli
