#!/usr/bin/env bash
# Builds a Release of the core benchmarks and the command line into
# build-bench/, runs the benchmarks, times yuanfen-cli --jsonl on generated
# pairs against jq re-printing the same file and against its floor program,
# times the web page's load against the same page without the core, and
# prints every figure in one table, which it also writes into
# docs/performance.md with the date and the machine. Ratios come from this run
# only.
# Usage: bash bench/run.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-bench
data=$build/data

bash "$root/scripts/deps.sh" build window bench shots web

cmake -S "$root" --preset bench >/dev/null
cmake --build "$build" -j "$(nproc)" --target yuanfen_bench yuanfen-cli yuanfen \
    yuanfen_floor_window yuanfen_first_map yuanfen_long_calc yuanfen_jsonl_floor >/dev/null
program() { sed -n "s/^$1=//p" "$build/programs.env"; }
bench=$(program bench)
cli=$(program cli)
yuanfen=$(program yuanfen)
floor=$(program floor)
first_map=$(program first_map)
long_calc=$(program long_calc)
jsonl_floor=$(program jsonl_floor)
mkdir -p "$data"

# --- core benchmarks -------------------------------------------------------

# Medians of a few repetitions, so one disturbed repetition does not set a figure.
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$data/bench.json" --benchmark_out_format=json >"$data/bench.txt" 2>&1
if grep -q '"error_occurred": true' "$data/bench.json"; then
    echo "bench/run.sh: a benchmark failed, see $data/bench.txt" >&2
    exit 1
fi

# Median nanoseconds per iteration of the named benchmark, from the JSON report.
bench_ns() {
    awk -v want="$1" '
        /"name":/ { name = $2; gsub(/[",]/, "", name); sub(/_median$/, "", name) }
        name == want && /"real_time":/ { time = $2; gsub(/,/, "", time) }
        name == want && /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
        END {
            if (time == "") exit 1
            scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1
            printf "%.1f\n", time * scale
        }' "$data/bench.json"
}

figure_ns() {
    bench_ns "$1" || { echo "bench/run.sh: no figure for $1, see $data/bench.txt" >&2; exit 1; }
}
chinese_ns=$(figure_ns BM_ChinesePair)
latin_ns=$(figure_ns BM_LatinPair)
longest_ns=$(figure_ns BM_LongestFold)
distinct_ns=$(figure_ns BM_DistinctPair)
read_ns=$(figure_ns BM_DistinctPairRead)

# --- yuanfen-cli --jsonl ---------------------------------------------------

# pairs N: N input lines, Chinese and Latin pairs by turns, every one a result.
pairs() {
    awk -v n="$1" 'BEGIN {
        ns = split("张 王 李 赵 刘 陈 杨 黄 周 吴 梁 祝 许 白", family, " ")
        ng = split("伟 芳 娜 敏 静 丽 强 磊 军 洋 山伯 英台 三 四 小明 小红", given, " ")
        nb = split("TOM JACK Romeo Harry Tristan Orpheus John Paul Peter David", boys, " ")
        nw = split("MARY ROSE Juliet Sally Isolde Eurydice Anna Lucy Emma Alice", girls, " ")
        for (i = 0; i < n; i++) {
            if (i % 2)
                printf "{\"boy\":\"%s\",\"girl\":\"%s\"}\n", boys[i % nb + 1], girls[int(i / nb) % nw + 1]
            else
                printf "{\"boy\":\"%s%s\",\"girl\":\"%s%s\"}\n", family[i % ns + 1],
                    given[int(i / ns) % ng + 1], family[int(i / 7) % ns + 1], given[int(i / 3) % ng + 1]
        }
    }'
}

# seconds_of IN OUT CMD...: wall-clock seconds of one run of CMD from IN to OUT.
seconds_of() {
    local in=$1 out=$2 start end
    shift 2
    start=$(date +%s%N)
    "$@" <"$in" >"$out"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median_of() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run_jsonl N RUNS: runs the batch on N lines once to check its answers and
# take its peak memory, then times it and jq -c . on the same file by turns
# RUNS times, so both see the same load; sets seconds, jq_seconds (the
# medians) and rss_kb. The timed runs write to /dev/null: the figure is the
# programs' own work, not the page cache taking the batch's output, which is
# seven times the size of jq's.
run_jsonl() {
    local n=$1 runs=$2 input=$data/pairs-$1.jsonl output=$data/out-$1.jsonl report=$data/time-$1.txt
    pairs "$n" >"$input"
    /usr/bin/time -v -o "$report" "$cli" --jsonl <"$input" >"$output"
    local results
    results=$(grep -c '"outcome":"result"' "$output" || true)
    if [[ $results -ne $n ]]; then
        echo "bench/run.sh: $n lines gave $results results, see $output" >&2
        exit 1
    fi
    rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$report")
    local cli_runs=() jq_runs=()
    for _ in $(seq "$runs"); do
        cli_runs+=("$(seconds_of "$input" /dev/null "$cli" --jsonl)")
        jq_runs+=("$(seconds_of "$input" /dev/null jq -c .)")
    done
    seconds=$(printf '%s\n' "${cli_runs[@]}" | median_of)
    jq_seconds=$(printf '%s\n' "${jq_runs[@]}" | median_of)
}

run_jsonl 100000 5
small_seconds=$seconds small_rss=$rss_kb small_jq=$jq_seconds
run_jsonl 1000000 1
large_seconds=$seconds large_rss=$rss_kb

# --- yuanfen-cli --jsonl against its floor -------------------------------------

# distinct N: N input lines, Chinese and Latin pairs by turns, no name twice:
# each name is its own number, written in letters or in family-name characters.
distinct() {
    awk -v n="$1" 'BEGIN {
        nh = split("张 王 李 赵 刘 陈 杨 黄 周 吴 徐 孙 胡 朱 高 林 何 郭 马 罗 梁 宋 郑 谢 韩 唐 冯 于 董 萧 " \
                   "程 曹 袁 邓 许 傅 沈 曾 彭 吕 苏 卢 蒋 蔡 贾 丁 魏 薛 叶 阎 余 潘 杜 戴 夏 钟 汪 田 任 姜 " \
                   "范 方 石 姚 谭 廖 邹 熊 金 陆 郝 孔 白 崔 康 毛 邱 秦 江 史 顾 侯 邵 孟 龙 万 段 雷 钱 汤", han, " ")
        for (i = 0; i < n; i++) {
            if (i % 2)
                printf "{\"boy\":\"%s\",\"girl\":\"%s\"}\n", latin(2 * i), latin(2 * i + 1)
            else
                printf "{\"boy\":\"%s\",\"girl\":\"%s\"}\n", chinese(2 * i), chinese(2 * i + 1)
        }
    }
    function latin(k,   s) {
        for (k += 26 * 26 * 26; k > 0; k = int(k / 26)) s = s sprintf("%c", 65 + k % 26)
        return substr(s, 1, 1) tolower(substr(s, 2))
    }
    function chinese(k,   s) {
        for (k += nh * nh; k > 0; k = int(k / nh)) s = s han[k % nh + 1]
        return s
    }'
}

# The batch and its floor (bench/jsonl_floor.cpp: each line read, parsed with
# simdjson, both names read, a fixed answer written) on the same 1,000,000
# distinct lines, by turns; sets floor_seconds and distinct_seconds (medians).
floor_figures() {
    local input=$data/distinct.jsonl output=$data/distinct-out.jsonl runs=5 answers
    distinct 1000000 >"$input"
    "$cli" --jsonl <"$input" >"$output"
    answers=$(grep -c '"outcome":"result"' "$output" || true)
    [[ $answers -eq 1000000 ]] || { echo "bench/run.sh: the batch gave $answers results, see $output" >&2; exit 1; }
    "$jsonl_floor" <"$input" >"$output"
    answers=$(grep -c '"outcome":"result"' "$output" || true)
    [[ $answers -eq 1000000 ]] || { echo "bench/run.sh: the floor gave $answers answers, see $output" >&2; exit 1; }
    local floor_runs=() cli_runs=()
    for _ in $(seq "$runs"); do
        floor_runs+=("$(seconds_of "$input" /dev/null "$jsonl_floor")")
        cli_runs+=("$(seconds_of "$input" /dev/null "$cli" --jsonl)")
    done
    floor_seconds=$(printf '%s\n' "${floor_runs[@]}" | median_of)
    distinct_seconds=$(printf '%s\n' "${cli_runs[@]}" | median_of)
}

floor_figures

# --- yuanfen-cli start-up ----------------------------------------------------

# One pair on the command line is mostly start-up. Its floor is /bin/true, the
# least a program can cost; both run by turns, 200 at a time, so both see the
# same load; the figure is the median of seven such rounds.
loop_ms() {
    local start end
    start=$(date +%s%N)
    for _ in $(seq 200); do "$@" >/dev/null; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 200 / 1e6 }'
}
start_runs=() true_runs=()
for _ in $(seq 7); do
    start_runs+=("$(loop_ms "$cli" 张三 李四)")
    true_runs+=("$(loop_ms /bin/true)")
done
start_ms=$(printf '%s\n' "${start_runs[@]}" | median_of)
true_ms=$(printf '%s\n' "${true_runs[@]}" | median_of)

# --- the table -------------------------------------------------------------

calc() { awk "BEGIN { printf \"$1\", $2 }"; }
# Labels stay ASCII: printf pads by bytes, not by columns on screen. Every row
# also goes into the table of docs/performance.md.
table=$data/table.txt
: >"$table"
row() { printf '%-38s %14s %18s\n' "$1" "$2" "${3:-}" | tee -a "$table"; }

# --- the window --------------------------------------------------------------

# On a display of its own, the window and the floor (the plainest Qt window
# with the same widgets and texts) start by turns, so both see the same load
# on this machine.
window_figures() {
    local runs=45 out=$data/startup.txt
    : >"$out"
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
        export XDG_RUNTIME_DIR=$(mktemp -d)
        for i in $(seq '"$runs"'); do
            echo "window $("$1" 500 "$2")"
            echo "floor $("$1" 500 "$3")"
        done
        echo "long $("$4")"' _ "$first_map" "$yuanfen" "$floor" "$long_calc" >"$out" 2>"$data/startup.err" || {
        echo "bench/run.sh: window figures failed, see $data/startup.err" >&2
        exit 1
    }
}

# median KIND COLUMN: the median of one column of the start-up runs.
median() {
    awk -v kind="$1" -v col="$2" '$1 == kind { print $(col + 1) }' "$data/startup.txt" |
        sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

window_figures
window_ms=$(median window 1) floor_ms=$(median floor 1)
window_kb=$(median window 2) floor_kb=$(median floor 2)
read -r long_ms bare_ms answer_ms ticks gap_ms < <(awk '$1 == "long" { print $2, $3, $4, $5, $6 }' "$data/startup.txt")

window_rows() {
    row "window start-up to first map (median)" "$(calc '%.1f ms' "$window_ms")"
    row "  floor: plain Qt, same widgets, texts" "$(calc '%.1f ms' "$floor_ms")"
    row "  window / floor start-up" "$(calc '%.2fx' "$window_ms / $floor_ms")" "goal <= 1.05x"
    row "window memory at idle (median RSS)" "$(calc '%.1f MiB' "$window_kb / 1024")"
    row "  floor memory at idle" "$(calc '%.1f MiB' "$floor_kb / 1024")"
    row "  window / floor memory" "$(calc '%.2fx' "$window_kb / $floor_kb")" "goal <= 1.05x"
    row "longest calculation in the window" "$(calc '%.1f ms' "$long_ms")" "32766 letters"
    row "  same fold with no yield" "$(calc '%.1f ms' "$bare_ms")"
    row "  in window / no yield" "$(calc '%.1fx' "$long_ms / $bare_ms")"
    row "  queued event answered after" "$(calc '%.2f ms' "$answer_ms")"
    row "  5 ms timer: ticks, longest gap" "$ticks" "$(calc '%.1f ms' "$gap_ms")"
}

# --- the web page --------------------------------------------------------------

# The page and the same page without the core load by turns in one browser.
cmake -S "$root" --preset web >/dev/null
cmake --build "$root/build-web" -j "$(nproc)" >/dev/null
python=/usr/bin/python3
[[ -x $python ]] || python=python3
"$python" "$root/bench/web/load.py" "$root/build-web/site" >"$data/web.txt" 2>"$data/web.err" || {
    echo "bench/run.sh: the page's load figure failed, see $data/web.err" >&2
    exit 1
}
page_ms=$(sed -n 's/^page_ms=//p' "$data/web.txt")
nocore_ms=$(sed -n 's/^nocore_ms=//p' "$data/web.txt")

web_rows() {
    row "page: navigation to first answer" "$(calc '%.1f ms' "$page_ms")" "a shared link"
    row "  same page without the core" "$(calc '%.1f ms' "$nocore_ms")"
    row "  page / page without the core" "$(calc '%.2fx' "$page_ms / $nocore_ms")" "goal <= 1.50x"
}

row "figure" "value" "rate"
row "Chinese pair, one calculation" "$(calc '%.0f ns' "$chinese_ns")" \
    "$(calc '%.0f calc/s' "1e9 / $chinese_ns")"
row "Latin pair, one calculation" "$(calc '%.0f ns' "$latin_ns")" \
    "$(calc '%.0f calc/s' "1e9 / $latin_ns")"
row "  Chinese / Latin pair cost" "$(calc '%.2fx' "$chinese_ns / $latin_ns")"
row "Longest fold (16383 A + 16383 B)" "$(calc '%.3f ms' "$longest_ns / 1e6")" \
    "$(calc '%.0f calc/s' "1e9 / $longest_ns")"
row "  longest fold / Latin pair cost" "$(calc '%.0fx' "$longest_ns / $latin_ns")"
row "Distinct pairs, one calculation" "$(calc '%.0f ns' "$distinct_ns")" "goal <= 100 ns"
row "  floor: reading the same names" "$(calc '%.0f ns' "$read_ns")"
row "  distinct pair / reading its names" "$(calc '%.1fx' "$distinct_ns / $read_ns")"
row "yuanfen-cli with one pair, start to end" "$(calc '%.2f ms' "$start_ms")"
row "  floor: /bin/true" "$(calc '%.2f ms' "$true_ms")"
row "  yuanfen-cli / /bin/true" "$(calc '%.2fx' "$start_ms / $true_ms")" "goal <= 3x"
row "yuanfen-cli --jsonl, 100,000 lines" "$small_seconds s" \
    "$(calc '%.0f lines/s' "100000 / $small_seconds")"
row "yuanfen-cli --jsonl, 1,000,000 lines" "$large_seconds s" \
    "$(calc '%.0f lines/s' "1000000 / $large_seconds")"
row "  jq -c . on the 100,000 lines" "$small_jq s" \
    "$(calc '%.0f lines/s' "100000 / $small_jq")"
row "  jq / yuanfen-cli --jsonl time" "$(calc '%.2fx' "$small_jq / $small_seconds")" "goal >= 4x"
row "  peak RSS, 100,000 lines" "$(calc '%.1f MiB' "$small_rss / 1024")"
row "  peak RSS, 1,000,000 lines" "$(calc '%.1f MiB' "$large_rss / 1024")"
row "  peak RSS 1,000,000 / 100,000 lines" "$(calc '%.2fx' "$large_rss / $small_rss")"
row "yuanfen-cli --jsonl, 1,000,000 distinct" "$distinct_seconds s" \
    "$(calc '%.0f lines/s' "1000000 / $distinct_seconds")"
row "  floor: simdjson reads, fixed answer" "$floor_seconds s" \
    "$(calc '%.0f lines/s' "1000000 / $floor_seconds")"
row "  yuanfen-cli --jsonl / floor time" "$(calc '%.2fx' "$distinct_seconds / $floor_seconds")" \
    "goal <= 2x"
window_rows
web_rows
echo "(benchmark details: $data/bench.txt)"

# --- docs/performance.md ---------------------------------------------------

# The machine, as the figures depend on it: CPU model and count, memory, system.
machine() {
    local cpu memory system
    cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
    memory=$(awk '/^MemTotal:/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
    system=$(. /etc/os-release && echo "$PRETTY_NAME")
    echo "${cpu:-an unknown CPU}, $(nproc) cores, $memory of memory, $system"
}

# The template's prose, with this run's date, machine, commit and table.
write_performance() {
    local template=$root/bench/performance.md.in out=$root/docs/performance.md commit
    commit=$(git -C "$root" describe --always --dirty 2>/dev/null || echo "none: not a git checkout")
    awk -v date="$(date -u +%Y-%m-%d)" -v machine="$(machine)" -v commit="$commit" -v table="$table" '
        function fill(s, key, value,   i) {
            while ((i = index(s, key)) > 0) s = substr(s, 1, i - 1) value substr(s, i + length(key))
            return s
        }
        $0 == "@TABLE@" { while ((getline line < table) > 0) { sub(/ +$/, "", line); print line }; next }
        { print fill(fill(fill($0, "@DATE@", date), "@MACHINE@", machine), "@COMMIT@", commit) }' \
        "$template" >"$out.new"
    mv "$out.new" "$out"
    echo "(written into $out)"
}
write_performance
