#!/bin/bash
# Builds the compiler and runs every test: the normal build, then the sanitizer build.
# JOBS sets the parallel build and test jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
jobs=${JOBS:-$(nproc)}

# No debug information: it costs most of the compile time of the grammar.
for variant in normal sanitize; do
  dir=build-test-$variant
  sanitize=OFF
  optimize=-O2
  if [ "$variant" = sanitize ]; then
    sanitize=ON
    optimize=-O1
  fi
  echo "== $variant build"
  cmake -S . -B "$dir" -DVANTO_SANITIZE=$sanitize -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$optimize" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
