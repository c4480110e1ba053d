#!/bin/bash
# Measures the compiler on generated programs and prints one figure per line:
#  - the whole compile of a light program of 20,000 statement lines, in
#    instructions per statement (callgrind, whole process), beside luac5.4 -p on
#    the same statements in Lua, and the ratio of the two;
#  - peak memory and processor time of that compile;
#  - the statement grammar alone on the same lines, and on long lines;
#  - the program shapes chain, sum, ifelse, thenchain and fanout at two sizes
#    each, with the growth of the instruction count;
#  - [Macros] calls spread over #addto parts at two sizes, and the same calls
#    against few and many macros in the library;
#  - an ESF export whose every address is named in [InitGA], with the address
#    table, at two sizes.
# The programs come from scripts/bench_programs.py beside this script.
#
# Run by hand; CI does not run it. Needs what the build needs (scripts/install-
# packages.sh installs it), python3 and valgrind; luac5.4 (Debian package lua5.4)
# for the yardstick. A missing tool skips the figures that need it.
#
# Usage: scripts/bench.sh [build-folder]      (default: build-bench, built with -O2)
#   JOBS=n           parallel build jobs (default: nproc)
#   BENCH_TIMEOUT=s  most processor seconds one run under callgrind may take
#                    (default 120); a longer run prints "timeout". Each program
#                    first runs without callgrind, and one that would take longer
#                    at 45 times its processor time there (callgrind is 20 to 50
#                    times slower) prints "timeout" without the callgrind run.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
programs="$root/scripts/bench_programs.py"
build="$(realpath -m "${1:-$root/build-bench}")"
jobs="${JOBS:-$(nproc)}"
limit="${BENCH_TIMEOUT:-120}"
slowdown=45

command -v python3 >/dev/null || { echo "python3 not found: it writes every measured program" >&2; exit 2; }
have_valgrind=yes
command -v valgrind >/dev/null || { have_valgrind=; echo "valgrind not found (Debian package valgrind): instruction counts skipped"; }
have_luac=yes
command -v luac5.4 >/dev/null || { have_luac=; echo "luac5.4 not found (Debian package lua5.4): the yardstick skipped"; }

# The grammar driver needs the test libraries; without them the compiler alone is built.
echo "building $build (-O2, $jobs jobs)"
if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 >/dev/null 2>&1; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 -DBUILD_TESTING=OFF >/dev/null ||
    { echo "configuring failed: scripts/install-packages.sh installs what the build needs" >&2; exit 2; }
fi
targets=(vantocomp)
cmake --build "$build" --target help 2>/dev/null | grep grammar_benchmark >/dev/null && targets+=(grammar_benchmark)
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$build/bench-build.log" 2>&1 ||
  { cat "$build/bench-build.log" >&2; echo "build failed" >&2; exit 2; }
compiler="$build/vantocomp"
parser="$build/tests/grammar_benchmark"
[ -x "$parser" ] || parser=

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# count DIR [CALLGRIND-OPTION...] -- COMMAND...: the instructions of one run in DIR,
# in $result. When there is none, $problem says why; a run that ends with an exit
# code other than 0 keeps its count and names the code in $problem. The command runs
# once without callgrind first, so that a run far too slow for callgrind is not
# started. Limits count processor time (ulimit -t), which a busy machine stretches
# far less than the clock; ten times the limit on the clock only stops a run that waits.
count() {
  local dir=$1 options=() rc=0 cpu
  shift
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  result= problem=
  local TIMEFORMAT='%3U %3S' native_limit=$(( (limit + slowdown - 1) / slowdown + 1 ))
  { time (cd "$dir" && ulimit -t $native_limit && timeout -k 5 $((native_limit * 10)) "$@" >/dev/null 2>&1); } \
    2>"$work/native.time" || rc=$?
  cpu=$(tail -1 "$work/native.time" | awk '{ printf "%.1f", $1 + $2 }')
  if [ $rc = 124 ] || [ $rc = 137 ] || [ $rc = 152 ] || awk -v c="$cpu" -v f=$slowdown -v l="$limit" 'BEGIN { exit !(c * f > l) }'; then
    problem="timeout ($cpu s without callgrind, so about $(awk -v c="$cpu" -v f=$slowdown 'BEGIN { printf "%.0f", c * f }') s or more under it)"
    return
  fi
  rc=0
  rm -f "$work/callgrind.log"
  (cd "$dir" && ulimit -t "$limit" && timeout -k 5 $((limit * 10)) valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null --log-file="$work/callgrind.log" "${options[@]}" "$@" >/dev/null 2>&1) || rc=$?
  if [ $rc = 124 ] || [ $rc = 137 ] || [ $rc = 152 ]; then
    problem="timeout (over $limit s under callgrind)"
    return
  fi
  result=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.log" 2>/dev/null | tail -1)
  if [ -z "$result" ]; then
    problem="no count (exit $rc)"
  elif [ $rc != 0 ]; then
    problem="exit $rc"
  fi
}

# "NUMBER" or "NUMBER (exit N)" or the reason there is no number.
shown() { if [ -z "$result" ]; then echo "$problem"; elif [ -n "$problem" ]; then echo "$result ($problem)"; else echo "$result"; fi; }
divide() { awk -v a="$1" -v b="$2" -v f="${3:-%.2f}" 'BEGIN { printf f, a / b }'; }

# growth LABEL UNIT SIZE1 DIR1 SIZE2 DIR2: both runs of "vantocomp -c prog.txt" and
# the factor between them; the larger size is not run once the smaller timed out.
growth() {
  local label=$1 unit=$2 n1=$3 d1=$4 n2=$5 d2=$6 first second
  if [ -z "$have_valgrind" ]; then echo "$label: skipped (no valgrind)"; return; fi
  count "$d1" -- "$compiler" -c prog.txt
  first=$result
  local text="$label: $n1 $unit $(shown)"
  if [ -z "$result" ]; then
    echo "$text; $n2 $unit not run"
    return
  fi
  count "$d2" -- "$compiler" -c prog.txt
  second=$result
  text="$text; $n2 $unit $(shown)"
  [ -n "$second" ] && text="$text; growth $(divide "$second" "$first") for $(divide "$n2" "$n1" %g) times the size"
  echo "$text"
}

# A folder per program, so that the controller files and tables of one run stay apart.
prepare() { mkdir -p "$work/$1" && echo "$work/$1"; }
generate() { python3 "$programs" "$@" || { echo "writing a program failed: bench_programs.py $*" >&2; exit 2; }; }

# --- The whole compile of the light program, and the yardstick.
n=20000
light=$(prepare light)
generate light $n "$light/prog.txt" "$light/twin.lua" --lines "$light/lines.txt"
: >"$light/empty.lua"
ours= theirs=
if [ -n "$have_valgrind" ]; then
  count "$light" -- "$compiler" -c prog.txt
  ours=$result
  [ -n "$ours" ] && ours_text="$(divide "$ours" $n %.0f) instructions per statement ($(shown) in all)" || ours_text=$(shown)
  echo "whole compile, light program of $n statements: $ours_text"
  if [ -n "$have_luac" ]; then
    count "$light" -- luac5.4 -p empty.lua
    start=$result
    count "$light" -- luac5.4 -p twin.lua
    if [ -n "$result" ] && [ -n "$start" ]; then
      theirs=$((result - start))
      echo "luac5.4 -p, its Lua twin: $(divide "$theirs" $n %.0f) instructions per statement (start-up of $start taken off)"
    else
      echo "luac5.4 -p, its Lua twin: $(shown)"
    fi
  else
    echo "luac5.4 -p, its Lua twin: skipped (no luac5.4)"
  fi
  if [ -n "$ours" ] && [ -n "$theirs" ]; then
    echo "ratio whole compile / luac5.4 -p: $(divide "$ours" "$theirs")"
  else
    echo "ratio whole compile / luac5.4 -p: skipped"
  fi
else
  echo "whole compile, light program of $n statements: skipped (no valgrind)"
  echo "luac5.4 -p, its Lua twin: skipped (no valgrind)"
fi

# Peak memory and processor time of the same compile, without callgrind.
python3 - "$light" "$compiler" "$limit" <<'EOF'
import os, resource, subprocess, sys
folder, compiler, limit = sys.argv[1], sys.argv[2], int(sys.argv[3])
label = 'peak RSS of the whole compile'
try:
    done = subprocess.run([compiler, '-c', 'prog.txt'], cwd=folder, timeout=limit,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
except subprocess.TimeoutExpired:
    print('%s: timeout (over %d s)' % (label, limit))
    sys.exit()
used = resource.getrusage(resource.RUSAGE_CHILDREN)
note = '' if done.returncode == 0 else ' (exit %d)' % done.returncode
print('%s: %.1f MB, processor time %.2f s%s' % (label, used.ru_maxrss / 1024, used.ru_utime + used.ru_stime, note))
EOF

# --- The statement grammar alone: the driver parses every line of a file once.
parse() { count "$1" --collect-atstart=no --toggle-collect=ParseEveryLineOnce -- "$parser" --parse-lines "$2"; }
if [ -z "$parser" ]; then
  echo "grammar alone: skipped (grammar driver not built: Debian package libbenchmark-dev)"
elif [ -z "$have_valgrind" ]; then
  echo "grammar alone: skipped (no valgrind)"
else
  parse "$light" lines.txt
  if [ -n "$result" ]; then
    text="$(divide "$result" $n %.0f) instructions per statement"
    [ -n "$ours" ] && text="$text, $(divide "$((result * 100))" "$ours" %.0f)% of the whole compile"
    [ -n "$problem" ] && text="$text ($problem)"
    echo "grammar alone, the same statements: $text"
  else
    echo "grammar alone, the same statements: $(shown)"
  fi
  # One line of 2,000 items against twenty lines of 100 items.
  long=$(prepare long)
  for kind in sum comment block call; do
    generate longline $kind 2000 1 "$long/long.txt"
    generate longline $kind 100 20 "$long/short.txt"
    parse "$long" long.txt
    long_count=$result long_text=$(shown)
    parse "$long" short.txt
    text="long line ($kind): one line of 2000 items"
    if [ -n "$long_count" ] && [ -n "$result" ]; then
      text="$text $(divide "$long_count" 2000 %.0f) instructions per item; 20 lines of 100 items $(divide "$result" 2000 %.0f) per item; ratio $(divide "$long_count" "$result")"
    else
      text="$text $long_text; 20 lines of 100 items $(shown)"
    fi
    echo "$text"
  done
fi

# --- Shapes: a step that walks too much grows faster than the program.
for shape in chain:1000:2000 sum:1000:2000 ifelse:10000:20000 thenchain:10000:20000 fanout:10000:20000; do
  IFS=: read -r name n1 n2 <<<"$shape"
  a=$(prepare "$name-$n1") b=$(prepare "$name-$n2")
  generate shape "$name" "$n1" "$a/prog.txt"
  generate shape "$name" "$n2" "$b/prog.txt"
  growth "shape $name" lines "$n1" "$a" "$n2" "$b"
done

# --- [Macros]: ten calls per #addto part, so the parts grow with the calls.
a=$(prepare macros-1) b=$(prepare macros-2)
generate macros 3000 20 300 "$a/prog.txt" "$a/library.txt"
generate macros 6000 20 600 "$b/prog.txt" "$b/library.txt"
growth "[Macros] calls, 10 per #addto part (20 macros)" calls 3000 "$a" 6000 "$b"
# The same 2,000 calls in one part, against 10 and 200 macros in the library.
a=$(prepare macros-few) b=$(prepare macros-many)
generate macros 2000 10 1 "$a/prog.txt" "$a/library.txt"
generate macros 2000 200 1 "$b/prog.txt" "$b/library.txt"
growth "2000 [Macros] calls against the macros in the library" macros 10 "$a" 200 "$b"

# --- ESF export, each address named in [InitGA], and the address table.
a=$(prepare initga-1) b=$(prepare initga-2)
generate initga 10000 "$a/prog.txt" "$a/export.esf"
generate initga 20000 "$b/prog.txt" "$b/export.esf"
growth "ESF import + [InitGA] + address table" addresses 10000 "$a" 20000 "$b"
