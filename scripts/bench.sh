#!/bin/bash
# Measures the front end: parse cost of the statement grammar (instructions
# counted with callgrind, beside luac5.4 -p on the same statements), long
# lines against short ones, whole runs, [Macros] expansion and the ESF import
# with [InitGA] and the address table. Prints one line per figure.
#
# Run by hand; CI does not run it. Needs python3, valgrind and luac5.4, and the
# input generator in ../shared/bench/gen.py beside the project folder.
# Usage: scripts/bench.sh [build-folder]   (default: build-bench, built with -O2)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
gen="$root/../shared/bench/gen.py"
build="${1:-$root/build-bench}"
[ -f "$gen" ] || { echo "input generator not found: $gen" >&2; exit 2; }
for tool in python3 valgrind luac5.4; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 >/dev/null
cmake --build "$build" -j4 --target vantocomp grammar_benchmark >/dev/null
compiler="$build/vantocomp"
parser="$build/tests/grammar_benchmark"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Instructions of one command under callgrind; extra options before the command.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/cg.err" ||
    { cat "$work/cg.err" >&2; return 1; }
  callgrind_annotate "$work/cg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !done { gsub(",", "", $1); print $1; done = 1 }'
}

# Instructions spent in the parse loop of the benchmark driver for one file of lines.
parse_instructions() {
  instructions --collect-atstart=no --toggle-collect=ParseEveryLineOnce "$parser" --parse-lines "$1"
}

# Least processor time (user + system) of three runs, in seconds: steadier than
# the wall clock on a busy machine. A generated program may end with one of the
# compiler's own errors (too many objects for the controller, a variable the
# generated macros never define); the run is still timed, only a crash is not.
best_time() {
  python3 - "$@" <<'EOF'
import resource, subprocess, sys
best = None
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode < 0 or done.returncode > 200:
        sys.exit("failed: " + " ".join(sys.argv[1:]))
    used = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    best = used if best is None else min(best, used)
print(f"{best:.3f}")
EOF
}

ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
per() { python3 -c "print(round($1 / $2))"; }

# Grammar against luac on the 20,000-statement program.
python3 "$gen" program -n 20000 -o p20000.txt --statements s20000.txt --lua l20000.lua >/dev/null
grammar=$(parse_instructions s20000.txt)
luac=$(instructions luac5.4 -p l20000.lua)
echo "grammar: $(per "$grammar" 20000) instructions per line; luac5.4 -p: $(per "$luac" 20000) per line; ratio $(ratio "$grammar" "$luac")"

# Long lines: one line of 2,000 items against twenty lines of 100 items.
for kind in sum comment block call; do
  python3 - "$kind" <<'EOF'
import sys
kind = sys.argv[1]
def line(n):
    if kind == "sum":
        return "x = " + " + ".join(f"a{i}" for i in range(n))
    if kind == "comment":
        return "x = 1 //" + "c" * n
    if kind == "block":
        return "{ " + "; ".join(f"a{i}=1" for i in range(n)) + " }"
    return "f(" + ", ".join(f"a{i}" for i in range(n)) + ")"
open("long.txt", "w").write(line(2000) + "\n")
open("short.txt", "w").write((line(100) + "\n") * 20)
EOF
  long=$(parse_instructions long.txt)
  short=$(parse_instructions short.txt)
  echo "long line ($kind): 2000 items $(per "$long" 2000) instructions per item; 100 items $(per "$short" 2000) per item; ratio $(ratio "$long" "$short")"
done

# Whole runs of programs of plain statements.
for n in 5000 20000 65000; do
  python3 "$gen" program -n $n -o p$n.txt >/dev/null
  echo "whole run, $n statements: $(best_time "$compiler" --config p$n.txt) s"
done

# [Macros]: calls against the number of macros defined and of #addto parts.
declare -A macro_time
for setting in "10 1" "200 1" "10 100"; do
  set -- $setting
  python3 "$gen" macros --macro-count "$1" --parts "$2" -o m$1_$2.txt --library lib$1_$2.txt >/dev/null
  macro_time[$1_$2]=$(best_time "$compiler" --config m$1_$2.txt)
done
echo "macros: 10 macros ${macro_time[10_1]} s; 200 macros ${macro_time[200_1]} s; ratio $(ratio "${macro_time[200_1]}" "${macro_time[10_1]}")"
echo "macro parts: 1 part ${macro_time[10_1]} s; 100 parts ${macro_time[10_100]} s; ratio $(ratio "${macro_time[10_100]}" "${macro_time[10_1]}")"

# ESF import, [InitGA] and the address table; then without the address table.
declare -A initga_time plain_time
for n in 5000 20000 65000; do
  python3 "$gen" initga -n $n --address-table -o i$n.txt --esf i$n.esf >/dev/null
  initga_time[$n]=$(best_time "$compiler" --config i$n.txt)
  echo "ESF + [InitGA] + address table, $n addresses: ${initga_time[$n]} s"
done
echo "ESF + [InitGA] + address table: 65k/20k ratio $(ratio "${initga_time[65000]}" "${initga_time[20000]}")"
for n in 20000 65000; do
  python3 "$gen" initga -n $n -o n$n.txt --esf n$n.esf >/dev/null
  plain_time[$n]=$(best_time "$compiler" --config n$n.txt)
done
echo "ESF + [InitGA] without address table: 20k ${plain_time[20000]} s; 65k ${plain_time[65000]} s; ratio $(ratio "${plain_time[65000]}" "${plain_time[20000]}")"
