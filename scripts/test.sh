#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the plain
# build with its benchmarks compiled, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for
# a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORBANTA_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$root/scripts/setup.sh"

echo "== plain build"
# Tests on explicitly: the run script builds the same folder without them.
"$root/scripts/build.sh" build -DORBANTA_TESTS=ON -DORBANTA_BENCH=ON
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --no-tests=error

echo "== sanitizer build"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DORBANTA_SANITIZE=ON -DORBANTA_TESTS=ON -DORBANTA_DEMO_DATA=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --no-tests=error

if ls "$root"/fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets"
  CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DORBANTA_FUZZ=ON -DORBANTA_TESTS=OFF -DORBANTA_DEMO_DATA=OFF
  for target in "$root"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    mkdir -p "$root/build-fuzz/corpus/$name"
    args=("$root/build-fuzz/corpus/$name")
    [ -d "$corpus" ] && args+=("$corpus")
    echo "-- $name"
    # The whole output goes to a log and the failing input to build-fuzz/,
    # so a crash shows its report and leaves nothing in the source tree.
    log="$root/build-fuzz/$name.log"
    if ! "$target" -max_total_time="${ORBANTA_FUZZ_SECONDS:-20}" -print_final_stats=0 \
        -artifact_prefix="$root/build-fuzz/$name-" "${args[@]}" >"$log" 2>&1; then
      grep -v -E '^#[0-9]+' "$log" | tail -n 60 || true
      echo "$name found a crash (full output: $log)"
      exit 1
    fi
    tail -n 1 "$log"
  done
fi
echo "All tests passed."
