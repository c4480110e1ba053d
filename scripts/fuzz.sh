#!/bin/bash
# Coverage-guided fuzzing of the compiler with AFL++ (Debian package afl++); not part
# of CI. Usage: scripts/fuzz.sh SECONDS
#
# Builds vantocomp instrumented for AFL++ and fuzzes two inputs side by side for
# SECONDS each:
#   program  program files (seeds: tests/fuzz/programs, taken from the e2e cases, the
#            statement-rich ones and web pages among them, and a few written for it;
#            the dictionary tests/fuzz/program.dict holds the section and statement
#            keywords, operators, literal forms, built-in functions and web statements)
#   esf      ETS ESF exports (seeds: tests/fuzz/esf), imported into an address table
# The sanitizers would slow the fuzzing several times over, so the instrumented build
# has none; afterwards every case the fuzzer kept (its corpus, crashes and hangs) is
# run once more through a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Each target runs in a scratch folder of its own; the compiler reads and writes only
# below it (--workdir several levels deep, so that an output name climbing up with
# "../" stays inside the scratch folder as well). Prints the runs, crashes, hangs and
# sanitizer findings; the cases are kept in the scratch folder, whose path is printed.
# JOBS sets the parallel build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
if ! command -v afl-fuzz >/dev/null || ! command -v afl-c++ >/dev/null; then
  echo "afl-fuzz not found: install the Debian package afl++" >&2
  exit 2
fi

jobs=${JOBS:-$(nproc)}
build=build-fuzz
echo "== instrumented build in $build, sanitizer build in $build-sanitize"
AFL_QUIET=1 CC=afl-cc CXX=afl-c++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 \
  -DBUILD_TESTING=OFF >/dev/null
AFL_QUIET=1 cmake --build "$build" -j "$jobs" --target vantocomp >/dev/null
cmake -S . -B "$build-sanitize" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DVANTO_SANITIZE=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build-sanitize" -j "$jobs" --target vantocomp >/dev/null
binary=$(pwd)/$build/vantocomp
sanitized=$(pwd)/$build-sanitize/vantocomp

scratch=$(mktemp -d /tmp/vantocomp-fuzz.XXXXXX)
echo "== fuzzing for $seconds s per target in $scratch"

# afl-fuzz refuses to start on machines tuned for other work unless told otherwise.
export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1

# fuzz_target NAME SEEDS INPUT ARGS...: AFL++ writes each case to work/INPUT.
declare -A inputs arguments
fuzz_target() {
  local name=$1 seeds=$2 input=$3
  shift 3
  local work="$scratch/$name/run/a/b/c/d/e/f/g/h"
  mkdir -p "$work"
  inputs[$name]=$input
  arguments[$name]="$*"
  afl-fuzz -V "$seconds" -t 2000 -m none -i "$seeds" -o "$scratch/$name/findings" -f "$work/$input" \
    -x tests/fuzz/program.dict -- "$binary" --workdir "$work/" "$@" >"$scratch/$name/afl.log" 2>&1 &
}

fuzz_target program tests/fuzz/programs prog.txt -c prog.txt
fuzz_target esf tests/fuzz/esf export.esf --importESF export.esf --addresstable adressen.txt
status=0
wait || status=$?

count() { find "$1" -maxdepth 1 -type f -name 'id:*' 2>/dev/null | wc -l; }

# sanitizer_findings NAME FINDINGS: runs every kept case through the sanitizer build;
# prints how many of them a sanitizer stopped (a crash or an abort too, which the
# sanitizers catch and report the same way) or that ran longer than the time limit,
# and keeps their reports. The compiler's own exit codes stay below 199.
sanitizer_findings() {
  local name=$1 findings=$2 found=0 code started limit=20
  local work="$scratch/$name/replay/a/b/c/d/e/f/g/h"
  mkdir -p "$work" "$scratch/$name/sanitizer"
  for case in "$findings"/queue/id:* "$findings"/crashes/id:* "$findings"/hangs/id:*; do
    [ -f "$case" ] || continue
    cp "$case" "$work/${inputs[$name]}"
    code=0
    started=$SECONDS
    # shellcheck disable=SC2086
    (cd "$work" && ASAN_OPTIONS=exitcode=199:detect_leaks=0:handle_abort=1:handle_segv=1 \
      UBSAN_OPTIONS=exitcode=199:print_stacktrace=1 \
      timeout "$limit" "$sanitized" --workdir "$work/" ${arguments[$name]} >/dev/null \
      2>"$scratch/$name/sanitizer/last.txt") || code=$?
    if [ "$code" = 199 ] || [ $((SECONDS - started)) -ge "$limit" ]; then
      found=$((found + 1))
      cp "$case" "$scratch/$name/sanitizer/case-$found"
      cp "$scratch/$name/sanitizer/last.txt" "$scratch/$name/sanitizer/report-$found.txt"
    fi
  done
  echo "$found"
}

for name in program esf; do
  findings="$scratch/$name/findings/default"
  if [ ! -f "$findings/fuzzer_stats" ]; then
    echo "$name: afl-fuzz did not run, see $scratch/$name/afl.log" >&2
    tail -20 "$scratch/$name/afl.log" >&2
    status=1
    continue
  fi
  runs=$(awk -F' *: *' '$1 == "execs_done" {print $2}' "$findings/fuzzer_stats")
  paths=$(awk -F' *: *' '$1 == "corpus_count" {print $2}' "$findings/fuzzer_stats")
  echo "$name: $runs runs, $paths cases in the corpus, $(count "$findings/crashes") crashes," \
    "$(count "$findings/hangs") hangs, $(sanitizer_findings "$name" "$findings") sanitizer findings"
done
exit $status
