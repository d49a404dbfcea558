#!/usr/bin/env bash
# Builds a Release of the core benchmarks and the command line into
# build-bench/, runs the benchmarks, times yuanfen-cli --jsonl on a realistic
# mix of a million distinct lines against its floor, writing to /dev/null and
# to a pipe, times the window to its first painted frame and the web page's
# load against floors of their own, and prints every figure in one table with
# its goal. The table also goes into docs/performance.md with the date, the
# machine and the commit, which is why a tree with changes not committed is
# refused: its figures would name a commit they were not measured at. Ratios
# come from this run only.
# Usage: bash bench/run.sh [--print]   (--print: print the figures, write nothing)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-bench
data=$build/data

write=true
case "${1:-}" in
    "") ;;
    --print) write=false ;;
    *) echo "bench/run.sh: unknown argument '$1' (usage: bash bench/run.sh [--print])" >&2; exit 2 ;;
esac

# clean_tree: fails, saying why, unless the tree is a git checkout with
# nothing changed or added that git would see.
clean_tree() {
    local changes
    changes=$(git -C "$root" status --porcelain 2>&1) ||
        { echo "bench/run.sh: $root is not a git checkout, so no commit can be named:" >&2; echo "$changes" >&2; return 1; }
    [[ -z $changes ]] && return 0
    echo "bench/run.sh: the tree has changes that are not committed, and docs/performance.md" >&2
    echo "must name the commit its figures were measured at:" >&2
    sed 's/^/    /' <<<"$changes" >&2
    echo "Commit them (or measure a clean checkout), or run bash bench/run.sh --print to print" >&2
    echo "the figures without writing docs/performance.md." >&2
    return 1
}
if $write; then clean_tree || exit 1; fi

bash "$root/scripts/deps.sh" build window bench shots web windows

cmake -S "$root" --preset bench >/dev/null
cmake --build "$build" -j "$(nproc)" --target yuanfen_bench yuanfen-cli yuanfen \
    yuanfen_floor_window yuanfen_first_frame yuanfen_long_calc yuanfen_jsonl_floor yuanfen_jsonl_bare >/dev/null
program() { sed -n "s/^$1=//p" "$build/programs.env"; }
bench=$(program bench)
cli=$(program cli)
yuanfen=$(program yuanfen)
floor=$(program floor)
first_frame=$(program first_frame)
long_calc=$(program long_calc)
jsonl_floor=$(program jsonl_floor)
jsonl_bare=$(program jsonl_bare)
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

# seconds_of IN OUT CMD...: wall-clock seconds of one run of CMD from IN to
# OUT; OUT "|" is a pipe that cat empties, as when the batch feeds another
# program. Exit status 1 is the batch's answer to the mix's bad lines.
seconds_of() {
    local in=$1 out=$2 start end status=0
    shift 2
    start=$(date +%s%N)
    if [[ $out == "|" ]]; then
        "$@" <"$in" | cat >/dev/null || status=$?
    else
        "$@" <"$in" >"$out" || status=$?
    fi
    end=$(date +%s%N)
    ((status <= 1)) || { echo "bench/run.sh: $* exited with status $status" >&2; exit 1; }
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median_of() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# mix N: N lines of bench/mix.py's realistic mix in $data/mix-N.jsonl, and
# the count of each outcome it holds in $data/mix-N.counts.
mix() {
    python3 "$root/bench/mix.py" "$1" >"$data/mix-$1.jsonl" 2>"$data/mix-$1.counts"
}

# count_of N KIND: how many lines of mix N give outcome KIND.
count_of() { tr ' ' '\n' <"$data/mix-$1.counts" | sed -n "s/^$2=//p"; }

# holds OUTPUT WANT PATTERN: OUTPUT has WANT lines matching PATTERN, so that
# what is timed is the work asked for.
holds() {
    local got
    got=$(grep -Ec "$3" "$1" || true)
    [[ $got -eq $2 ]] || { echo "bench/run.sh: $1 holds $got lines matching $3, wanted $2" >&2; exit 1; }
}

# answers_are N OUTPUT: OUTPUT holds the batch's answers to mix N, each kind
# as many times as the mix holds it.
answers_are() {
    holds "$2" "$(count_of "$1" result)" '^\{"outcome":"result"'
    holds "$2" "$(count_of "$1" merge-error)" '^\{"outcome":"merge-error"'
    holds "$2" "$(count_of "$1" error)" '^\{"error":'
}

# peak_kb N: the batch's peak resident memory on mix N, its answers checked.
peak_kb() {
    local report=$data/time-$1.txt output=$data/out-$1.jsonl
    /usr/bin/time -v -o "$report" "$cli" --jsonl <"$data/mix-$1.jsonl" >"$output" || true
    answers_are "$1" "$output"
    sed -n 's/.*Maximum resident set size (kbytes): *//p' "$report"
}

mix 100000
mix 1000000
small_rss=$(peak_kb 100000)
large_rss=$(peak_kb 1000000)

# jq answering each line of the same 100,000, bad ones too, against the batch.
jq_program='fromjson? // {"error":"bad line"}'
jq -cR "$jq_program" <"$data/mix-100000.jsonl" >"$data/jq-100000.jsonl"
holds "$data/jq-100000.jsonl" 100000 '^\{'
small_runs=() jq_runs=()
for _ in $(seq 5); do
    small_runs+=("$(seconds_of "$data/mix-100000.jsonl" /dev/null "$cli" --jsonl)")
    jq_runs+=("$(seconds_of "$data/mix-100000.jsonl" /dev/null jq -cR "$jq_program")")
done
small_seconds=$(printf '%s\n' "${small_runs[@]}" | median_of)
jq_seconds=$(printf '%s\n' "${jq_runs[@]}" | median_of)

# The batch and its two floors (bench/jsonl_floor.cpp and bench/jsonl_bare.cpp:
# each line parsed with simdjson, both names read, a fixed answer written) on
# the same million lines, by turns, to /dev/null and to a pipe; the floor is
# the faster of the two. Sets the medians.
floor_figures() {
    local input=$data/mix-1000000.jsonl output=$data/floor-out.jsonl runs=5 floor
    for floor in "$jsonl_floor" "$jsonl_bare"; do
        "$floor" <"$input" >"$output"
        holds "$output" $(($(count_of 1000000 result) + $(count_of 1000000 merge-error))) '^\{"outcome":"result"'
        holds "$output" "$(count_of 1000000 error)" '^\{"error":'
    done
    local cli_runs=() floor_runs=() bare_runs=() cli_piped=() floor_piped=() bare_piped=()
    for _ in $(seq "$runs"); do
        cli_runs+=("$(seconds_of "$input" /dev/null "$cli" --jsonl)")
        floor_runs+=("$(seconds_of "$input" /dev/null "$jsonl_floor")")
        bare_runs+=("$(seconds_of "$input" /dev/null "$jsonl_bare")")
        cli_piped+=("$(seconds_of "$input" "|" "$cli" --jsonl)")
        floor_piped+=("$(seconds_of "$input" "|" "$jsonl_floor")")
        bare_piped+=("$(seconds_of "$input" "|" "$jsonl_bare")")
    done
    large_seconds=$(printf '%s\n' "${cli_runs[@]}" | median_of)
    large_piped=$(printf '%s\n' "${cli_piped[@]}" | median_of)
    floor_seconds=$(printf '%s\n' "${floor_runs[@]}" | median_of)
    bare_seconds=$(printf '%s\n' "${bare_runs[@]}" | median_of)
    floor_piped_seconds=$(printf '%s\n' "${floor_piped[@]}" | median_of)
    bare_piped_seconds=$(printf '%s\n' "${bare_piped[@]}" | median_of)
    least_seconds=$(printf '%s\n' "$floor_seconds" "$bare_seconds" | sort -n | head -n 1)
    least_piped=$(printf '%s\n' "$floor_piped_seconds" "$bare_piped_seconds" | sort -n | head -n 1)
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
row() { printf '%-38s %14s   %s\n' "$1" "$2" "${3:-}" | tee -a "$table"; }

# goal VALUE OP LIMIT UNIT: "goal OP LIMITUNIT, met" or ", MISSED" for the
# figure VALUE (an awk expression); the missed ones are listed again at the end.
goal() {
    local met
    met=$(awk "BEGIN { print (($1) $2 $3) ? \"met\" : \"MISSED\" }")
    echo "goal $2 $3$4, $met"
}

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
        echo "long $("$4")"' _ "$first_frame" "$yuanfen" "$floor" "$long_calc" >"$out" 2>"$data/startup.err" || {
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
window_map_ms=$(median window 1) floor_map_ms=$(median floor 1)
window_frame_ms=$(median window 2) floor_frame_ms=$(median floor 2)
window_kb=$(median window 3) floor_kb=$(median floor 3)
read -r long_ms bare_ms answer_ms ticks gap_ms < <(awk '$1 == "long" { print $2, $3, $4, $5, $6 }' "$data/startup.txt")

window_rows() {
    row "window start-up to first frame (median)" "$(calc '%.1f ms' "$window_frame_ms")"
    row "  floor: plain Qt, same widgets, texts" "$(calc '%.1f ms' "$floor_frame_ms")"
    row "  window / floor to first frame" "$(calc '%.3fx' "$window_frame_ms / $floor_frame_ms")" \
        "$(goal "$window_frame_ms / $floor_frame_ms" '<=' 1.05 x)"
    row "  window / floor to first map" "$(calc '%.3fx' "$window_map_ms / $floor_map_ms")" \
        "$(calc '%.1f ms' "$window_map_ms") / $(calc '%.1f ms' "$floor_map_ms")"
    row "window memory at idle (median RSS)" "$(calc '%.1f MiB' "$window_kb / 1024")"
    row "  floor memory at idle" "$(calc '%.1f MiB' "$floor_kb / 1024")"
    row "  window / floor memory" "$(calc '%.3fx' "$window_kb / $floor_kb")" \
        "$(goal "$window_kb / $floor_kb" '<=' 1.05 x)"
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
    row "  page / page without the core" "$(calc '%.2fx' "$page_ms / $nocore_ms")" \
        "$(goal "$page_ms / $nocore_ms" '<=' 1.5 x)"
}

# --- the Windows programs ------------------------------------------------------

# Their sizes as the zip carries them, stripped, and the zip's.
windows=$build/windows
cmake -S "$root" --preset windows -B "$windows" -DBUILD_TESTING=OFF -DYUANFEN_BENCH=ON >/dev/null
cmake --build "$windows" -j "$(nproc)" >/dev/null
# The window's start-up under Wine against a plain Win32 window with the same controls.
read -r windows_window_ms windows_floor_ms < <(bash "$root/bench/windows/start_up.sh" "$windows/bin" 31 |
    sed -n 's/^window_ms=\([^ ]*\) floor_ms=\(.*\)$/\1 \2/p')
windows_rows() {
    row "Windows window start-up, under Wine" "$(calc '%.1f ms' "$windows_window_ms")" "to the window shown"
    row "  floor: plain Win32, same controls" "$(calc '%.1f ms' "$windows_floor_ms")"
    row "  window / floor start-up" "$(calc '%.3fx' "$windows_window_ms / $windows_floor_ms")" \
        "$(goal "$windows_window_ms / $windows_floor_ms" '<=' 1.10 x)"
    local file label="Windows:"
    for file in "$windows"/zip/yuanfen-*-windows-x64/*.exe "$windows"/yuanfen-*-windows-x64.zip; do
        row "$label ${file##*/}" "$(calc '%.0f KiB' "$(stat -c %s "$file") / 1024")" \
            "$([[ $file == *.exe ]] && echo stripped)"
        label=" "
    done
}

row "figure" "value" "rate, goal"
row "Chinese pair, one calculation" "$(calc '%.0f ns' "$chinese_ns")" \
    "$(calc '%.0f calc/s' "1e9 / $chinese_ns")"
row "Latin pair, one calculation" "$(calc '%.0f ns' "$latin_ns")" \
    "$(calc '%.0f calc/s' "1e9 / $latin_ns")"
row "Both kinds mixed, one calculation" "$(calc '%.0f ns' "$distinct_ns")" "$(goal "$distinct_ns" '<=' 100 ' ns')"
row "  floor: reading the same names" "$(calc '%.0f ns' "$read_ns")"
row "  calculation / reading its names" "$(calc '%.1fx' "$distinct_ns / $read_ns")"
row "Longest fold (16383 A + 16383 B)" "$(calc '%.3f ms' "$longest_ns / 1e6")" \
    "$(calc '%.0f calc/s' "1e9 / $longest_ns")"
row "yuanfen-cli with one pair, start to end" "$(calc '%.2f ms' "$start_ms")"
row "  floor: /bin/true" "$(calc '%.2f ms' "$true_ms")"
row "  yuanfen-cli / /bin/true" "$(calc '%.2fx' "$start_ms / $true_ms")" \
    "$(goal "$start_ms / $true_ms" '<=' 3 x)"
row "yuanfen-cli --jsonl, 1,000,000 lines" "$large_seconds s" \
    "$(calc '%.0f lines/s' "1000000 / $large_seconds")"
row "  floor: simdjson reads, fixed answer" "$least_seconds s" \
    "$(calc '%.0f lines/s' "1000000 / $least_seconds")"
row "  yuanfen-cli --jsonl / floor time" "$(calc '%.2fx' "$large_seconds / $least_seconds")" \
    "$(goal "$large_seconds / $least_seconds" '<=' 2.5 x)"
row "  the same, written to a pipe" "$large_piped s" \
    "$(calc '%.0f lines/s' "1000000 / $large_piped")"
row "  floor, written to a pipe" "$least_piped s" \
    "$(calc '%.0f lines/s' "1000000 / $least_piped")"
row "  to a pipe: yuanfen-cli / floor time" "$(calc '%.2fx' "$large_piped / $least_piped")" \
    "$(goal "$large_piped / $least_piped" '<=' 2.5 x)"
row "  floors: jsonl_floor, jsonl_bare" "$floor_seconds s" "$bare_seconds s"
row "yuanfen-cli --jsonl, 100,000 lines" "$small_seconds s" \
    "$(calc '%.0f lines/s' "100000 / $small_seconds")"
row "  jq answering the same lines" "$jq_seconds s" \
    "$(calc '%.0f lines/s' "100000 / $jq_seconds")"
row "  jq / yuanfen-cli --jsonl time" "$(calc '%.2fx' "$jq_seconds / $small_seconds")" \
    "$(goal "$jq_seconds / $small_seconds" '>=' 4 x)"
row "  peak RSS, 100,000 lines" "$(calc '%.1f MiB' "$small_rss / 1024")"
row "  peak RSS, 1,000,000 lines" "$(calc '%.1f MiB' "$large_rss / 1024")"
row "  peak RSS 1,000,000 / 100,000 lines" "$(calc '%.2fx' "$large_rss / $small_rss")"
window_rows
web_rows
windows_rows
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
    # The tree may have changed while the figures were taken.
    clean_tree || exit 1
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
missed=$(grep -c ', MISSED$' "$table" || true)
if ((missed > 0)); then
    echo "bench/run.sh: $missed of the goals missed:"
    grep ', MISSED$' "$table" | sed 's/^/    /'
fi
if $write; then write_performance; fi
