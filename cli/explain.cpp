/*
 * Runs one calculation with an observer attached and shows what was observed, as text or as JSON.
 * Explain fills an Explanation through Recorder while Calculate runs; ExplainText and ExplainJson
 * then read it without calculating the steps again. The optional fields tell a step that was not
 * reached from one with an empty result, and both writers rely on that to leave steps out.
 */
#include "cli/explain.h"

#include <span>

#include "box/box.h"
#include "box/escape.h"
#include "calc/command.h"
#include "calc/fold.h"
#include "cli/render.h"
#include "cli/utf.h"

namespace yuanfen::cli {

namespace {

// Copies what Calculate reports into an Explanation it refers to but does not own, which must
// outlive it. Views and spans become owned strings and vectors, so the Explanation stays usable
// after the calculation's own buffers are gone.
class Recorder : public Observer {
  public:
    explicit Recorder(Explanation& e) : e_(e) {}

    void Screened(std::u16string_view boy, std::u16string_view girl) override {
        e_.strippedBoy = boy;
        e_.strippedGirl = girl;
    }
    void Refused(Refusal reason) override { e_.refusal = reason; }
    void ScriptRead(Script script) override { e_.script = script; }
    void Letter(char16_t letter) override { e_.letters.push_back(letter); }
    void Digits(std::span<const std::int16_t> digits) override {
        e_.digits.emplace(digits.begin(), digits.end());
    }
    // Appends, so the order of the calls is the order of the passes; ExplainText numbers them by
    // position.
    void Pass(std::span<const std::int16_t> digits) override {
        e_.passes.emplace_back(digits.begin(), digits.end());
    }
    void Pair(std::int16_t first, std::int16_t second) override { e_.pair.emplace(first, second); }
    void Ended(const Outcome& outcome) override { e_.outcome = outcome; }

  private:
    Explanation& e_;
};

// The numbers with single blanks between them: 3, 0, 12 gives "3 0 12", and an empty span gives an
// empty string.
std::string Numbers(std::span<const std::int16_t> numbers) {
    std::string text;
    for (const std::int16_t n : numbers) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
    }
    return text;
}

std::string_view ScriptName(Script script) { return script == Script::Latin ? "latin" : "chinese"; }

// The refusal's name in the JSON. The switch has no default, so a compiler can warn when a new
// Refusal lacks a name; the return after it covers values outside the enumeration.
std::string_view RefusalName(Refusal reason) {
    switch (reason) {
        case Refusal::OnlyBoyLatin:
            return "only-boy-latin";
        case Refusal::OnlyGirlLatin:
            return "only-girl-latin";
        case Refusal::BoyNotLettersOnly:
            return "boy-not-letters-only";
        case Refusal::GirlNotLettersOnly:
            return "girl-not-letters-only";
        case Refusal::NoLetters:
            return "no-letters";
        case Refusal::TooLong:
            return "too-long";
        case Refusal::PassFailed:
            return "pass-failed";
        case Refusal::NoNumber:
            return "no-number";
    }
    return "unknown";
}

std::string Quoted(std::u16string_view name) { return "\"" + Escaped(name) + "\""; }

// The refusal as a sentence for a person. It draws on the names, letters and pair in e, so e must
// already be filled by a finished calculation.
std::string Why(const Explanation& e, Refusal reason) {
    const std::size_t letters = e.letters.size();
    switch (reason) {
        case Refusal::OnlyBoyLatin:
            return "the boy's name " + Quoted(e.boy) + " has Latin letters and the girl's " +
                   Quoted(e.girl) + " none: both names must be in Latin letters, or both not";
        case Refusal::OnlyGirlLatin:
            return "the girl's name " + Quoted(e.girl) + " has Latin letters and the boy's " +
                   Quoted(e.boy) + " none: both names must be in Latin letters, or both not";
        case Refusal::BoyNotLettersOnly:
        case Refusal::GirlNotLettersOnly: {
            const bool boy = reason == Refusal::BoyNotLettersOnly;
            // Quotes the name as typed, not the stripped one, since the stripped form may no
            // longer hold the character that caused the refusal.
            return std::string(boy ? "the boy's" : "the girl's") + " name " +
                   Quoted(boy ? e.boy : e.girl) +
                   " mixes Latin letters with other characters (a blank, a digit, a mark): a "
                   "Latin name must be letters only as typed, before anything is stripped";
        }
        case Refusal::NoLetters:
            return "no letter is left to fold: no character of the names has a syllable or a "
                   "single-byte code";
        case Refusal::TooLong:
            // One reason covers two causes. The count of recorded letters tells them apart: above
            // kMostFolded the counters are the limit, otherwise memory is.
            if (letters > kMostFolded) {
                return std::to_string(letters) +
                       " letters are more than the fold's 16-bit counters can take (" +
                       std::to_string(kMostFolded) + " at most)";
            }
            return "the names are too long to hold in memory";
        case Refusal::PassFailed:
            return "a folding pass failed";
        case Refusal::NoNumber:
            if (e.pair) {
                // The remainder keeps its sign in C++, so a negative entry shows how the text
                // fails to be a number: 13 and -14 give 3 and -4, which read "3-4".
                const int d0 = e.pair->first % 10;
                const int d1 = e.pair->second % 10;
                return "the pair's digits are " + std::to_string(d0) + " and " +
                       std::to_string(d1) + ", which side by side read " + std::to_string(d0) +
                       std::to_string(d1) + ", no number";
            }
            return "the pair reads as no number";
    }
    return "";
}

}  // namespace

// Stores the names as typed before calculating, because the recorder is handed only the stripped
// ones. The recorder writes straight into e, so e is complete when Calculate returns.
Explanation Explain(std::u16string_view boy, std::u16string_view girl, const PinYinTable& table) {
    Explanation e;
    e.boy = boy;
    e.girl = girl;
    Recorder recorder(e);
    Calculate(boy, girl, table, {}, recorder);
    return e;
}

std::string ExplainText(const Explanation& e) {
    std::string text;
    // An empty value leaves "step:" with no blank after the colon.
    const auto line = [&text](std::string_view step, std::string_view value) {
        text.append(step).append(":");
        if (!value.empty()) text.append(" ").append(value);
        text.append("\n");
    };
    line("boy", Escaped(e.boy));
    line("girl", Escaped(e.girl));
    line("stripped", Escaped(e.strippedBoy) + " / " + Escaped(e.strippedGirl));
    if (e.script) line("script", ScriptName(*e.script));
    // letters is a plain string and cannot say whether it was reached, so script decides: accepted
    // names without a letter still get a "letters:" line.
    if (e.script) line("letters", Escaped(e.letters));
    if (e.digits) line("digits", Numbers(*e.digits));
    for (std::size_t i = 0; i < e.passes.size(); ++i) {
        line("pass " + std::to_string(i + 1), Numbers(e.passes[i]));
    }
    if (e.pair) line("pair", std::to_string(e.pair->first) + " " + std::to_string(e.pair->second));
    if (e.refusal) line("refused", Why(e, *e.refusal));
    std::string outcome(OutcomeName(e.outcome));
    // Only a Result carries an index, so the other outcomes show their name alone.
    if (const auto* result = std::get_if<Result>(&e.outcome)) {
        outcome.append(" ").append(std::to_string(result->index));
        outcome.append(" ").append(ToUtf8(Verdict(result->index)));
    }
    line("outcome", outcome);

    // What the window shows, line by line, as the box holds it.
    const auto box = BoxFor(e.outcome);
    // Returning here also protects the uses of box below, which need it to hold a value.
    if (!box) {
        line("box", "none, nothing is shown");
        return text;
    }
    line("box", ToUtf8(box->title) + " (" + std::string(IconName(box->icon)) + ")");
    // Splits the text at each CR LF: "a\r\nb" gives "text: a" and "text: b". The last part has no
    // CR LF after it, so substr takes all that is left, and the loop must end before
    // remove_prefix, where npos + 2 would wrap round to 1.
    std::u16string_view rest = box->text;
    for (;;) {
        const std::size_t end = rest.find(u"\r\n");
        line("text", ToUtf8(rest.substr(0, end)));
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 2);
    }
    return text;
}

// ordered_json keeps keys in the order they are first assigned, so moving a statement here changes
// the output. Names go in unescaped, unlike in ExplainText, as the JSON library escapes strings
// when it writes them.
nlohmann::ordered_json ExplainJson(const Explanation& e) {
    nlohmann::ordered_json json;
    json["boy"] = ToUtf8(e.boy);
    json["girl"] = ToUtf8(e.girl);
    // A braced list of pairs that each start with a string becomes a JSON object; the two plain
    // numbers given for "pair" below become an array.
    json["stripped"] = {{"boy", ToUtf8(e.strippedBoy)}, {"girl", ToUtf8(e.strippedGirl)}};
    if (e.script) json["script"] = ScriptName(*e.script);
    if (e.script) json["letters"] = ToUtf8(e.letters);
    if (e.digits) json["digits"] = *e.digits;
    // Written even when empty, so [] means that digits were reached but no pass was recorded.
    if (e.script && e.digits) json["passes"] = e.passes;
    if (e.pair) json["pair"] = {e.pair->first, e.pair->second};
    if (e.refusal) json["refused"] = RefusalName(*e.refusal);
    json["outcome"] = OutcomeName(e.outcome);
    if (const auto* result = std::get_if<Result>(&e.outcome)) {
        json["index"] = result->index;
        json["verdict"] = ToUtf8(Verdict(result->index));
    }
    return json;
}

}  // namespace yuanfen::cli
