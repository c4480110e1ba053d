#!/bin/bash
# Installs what is missing, builds the compiler and compiles the bundled example
# program into the controller file example.out (in the current folder).
# JOBS sets the parallel build jobs (default: the number of processors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${JOBS:-$(nproc)}

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$jobs" --target vantocomp
"$root/build/vantocomp" --config "$root/examples/example.txt"
