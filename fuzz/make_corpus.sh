#!/usr/bin/env bash
# Writes the seed corpora: a few real name pairs for each fuzz target, in the
# input layout the target reads (see the top of calc_fuzz.cpp).
# Usage: fuzz/make_corpus.sh [DIR]   (default: fuzz/corpus next to this script)
set -euo pipefail

out=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus"}
mkdir -p "$out/calc" "$out/jsonl"

# Two bytes, little-endian.
u16le() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
units() { echo $(($(utf16 "$1" | wc -c) / 2)); }

# calc FILE BOY GIRL [REPEAT]: the boy's name repeated REPEAT times.
calc() {
    local file=$1 boy=$2 girl=$3 repeat=${4:-}
    {
        if [[ -n $repeat ]]; then
            u16le $((0x8000 | $(units "$boy")))
            printf "\\x$(printf %02x "$repeat")"
        else
            u16le "$(units "$boy")"
        fi
        utf16 "$boy"
        utf16 "$girl"
    } >"$out/calc/$file"
}

calc zhang-li 张三 李四
calc liang-zhu 梁山伯 祝英台
calc tom-mary TOM MARY
calc romeo-juliet Romeo Juliet
calc blanks '张 三' '李　四'
calc latin-blank 'Romeo ' Juliet
calc digits 张三3 李四4
calc fullwidth-marks 张三！ 《李四》
calc fullwidth-letters ＴＯＭ ＭＡＲＹ
calc question '张?' 李四
calc fullwidth-question 张三 '李？'
calc mixed 张三 MARY
calc only-marks '...' '!!!'
calc empty-girl TOM ''
calc no-syllable 々 ぁ
calc euro '€' 李四
# Letter strings at the fold's limit: 32766 letters fold, 32767 and 32768 do
# not. 255 times 128 A is 32640 letters, 252 times 26 梁 (liang) 32760.
a128=$(printf 'A%.0s' {1..128})
liang26=$(printf '梁%.0s' {1..26})
calc longest-latin "$a128" "$(printf 'B%.0s' {1..126})" 255
calc too-long-latin "$a128" "$(printf 'B%.0s' {1..127})" 255
calc far-too-long-latin "$a128" "$(printf 'B%.0s' {1..128})" 255
calc longest-chinese "$liang26" 四四四 252
calc too-long-chinese "$liang26" 四四四额 252
# Lone surrogates, which no UTF-8 tool will write: a high one in the boy's
# name, a low one in the girl's, and one where a name should be.
{ u16le 2; utf16 张; printf '\x00\xd8'; utf16 李四; } >"$out/calc/lone-high"
{ u16le 2; utf16 张三; utf16 李; printf '\x00\xdc'; } >"$out/calc/lone-low"
{ u16le 1; printf '\x00\xd8'; printf '\x00\xdc'; } >"$out/calc/lone-both"

cat >"$out/jsonl/pairs" <<'JSON'
{"boy":"张三","girl":"李四"}
{"boy":"梁山伯","girl":"祝英台"}
{"boy":"TOM","girl":"MARY"}
{"boy":"Romeo","girl":"Juliet"}
JSON
cat >"$out/jsonl/marks" <<'JSON'
{"boy":"张 三","girl":"李　四"}
{"boy":"张三3","girl":"李四？"}
{"boy":"ＴＯＭ","girl":"MARY!"}
{"boy":"张三","girl":"MARY"}
{"girl":"","boy":"..."}
JSON
cat >"$out/jsonl/escapes" <<'JSON'
{"boy":"\u5f20\u4e09","girl":"\u674e\u56db"}
{"boy":"\ud800\u5f20","girl":"\u674e\udc00"}
{"boy":"\ud83d\ude00","girl":"\u0000\u0000d800"}
{"boy":"Tom\"","girl":"Ma\\ry\/"}
JSON
printf '%s\r\n' '{"boy":"张三","girl":"李四"}' '' '  ' >"$out/jsonl/crlf"
cat >"$out/jsonl/errors" <<'JSON'

not json
[1,2]
{"boy":"TOM"}
{"boy":1,"girl":"MARY"}
{"boy":"TOM","girl":-1.5e3}
{"boy":"TOM","girl":null}
{"boy":"TOM","girl":"MARY"
JSON
printf '{"boy":"\xff","girl":"MARY"}\n{"boy":"TOM","girl":"MA\xc0\x80RY"}' >"$out/jsonl/bad-utf8"
# A NUL ends the object for some parsers, hiding what follows it.
printf '%s\0 not json {{{\n%s\0\n%s \0\n' '{"boy":"TOM","girl":"MARY"}' '{"boy":"张三","girl":"李四"}' \
    '{"boy":"A","girl":"B"}' >"$out/jsonl/nul-after-object"
printf '%s\n' '{"boy":"TOM","girl":"MARY"} x' '{"boy":"A","girl":"B"}{}' '{"boy":"A","girl":"B"} ' \
    >"$out/jsonl/after-object"
# A byte order mark opens the input; on a later line it is a stray character.
printf '\xef\xbb\xbf%s\n\xef\xbb\xbf%s\n\xef\xbb\xbf\n' '{"boy":"TOM","girl":"MARY"}' \
    '{"boy":"A","girl":"B"}' >"$out/jsonl/bom"
# Faults that the parser's first pass finds, and faults deep inside.
printf '%s\n' '{"boy":"T\qM","girl":"MARY"}' '{"b\oy":"TOM","girl":"MARY"}' '{"boy":"\u12","girl":"B"}' \
    '{"boy":"A","girl":"B","x":[1,{"y":tru}]}' '{"boy":"A","girl":"B"' '{"boy":"A","girl":"B"}]' \
    >"$out/jsonl/faults"
printf '{"boy":"T\tM","girl":"MARY"}\n{"boy":"T\001M","girl":"MARY"}\n{"boy":"A","girl":"B"}\f\n' \
    >"$out/jsonl/controls"
printf '{"boy":"A","girl":"B","x":%s%s}\n' "$(printf '[%.0s' {1..300})" "$(printf ']%.0s' {1..300})" \
    >"$out/jsonl/deep"
# Numbers at the edges of a double, and exponents longer than the parser reads.
printf '%s\n' '{"boy":"A","girl":"B","n":[1.7976931348623157e308,1e-400,18446744073709551616,-0]}' \
    '{"boy":"A","girl":"B","n":1.7976931348623159e308}' '{"boy":"A","girl":"B","n":1e-0000000000000000001}' \
    '{"boy":"A","girl":"B","n":1e-00000000000000000001}' \
    >"$out/jsonl/numbers"
# The target also streams each input into an output that fills up part way and
# from an input that fails after its last byte, where an unfinished last line
# is dropped: many answers, and a last line cut short.
{
    for _ in $(seq 40); do printf '%s\n' '{"boy":"Romeo","girl":"Juliet"}' '{"boy":"梁山伯","girl":"祝英台"}'; done
    printf '%s' '{"boy":"TOM","girl":"MA'
} >"$out/jsonl/cut-short"
