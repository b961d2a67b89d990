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
  # Each target runs on one core: as many run at once as there are jobs.
  fuzz_one() {
    local target=$1 name corpus log
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    mkdir -p "$root/build-fuzz/corpus/$name"
    local args=("$root/build-fuzz/corpus/$name")
    [ -d "$corpus" ] && args+=("$corpus")
    # The whole output goes to a log and the failing input to build-fuzz/,
    # so a crash shows its report and leaves nothing in the source tree.
    log="$root/build-fuzz/$name.log"
    if ! "$target" -max_total_time="${ORBANTA_FUZZ_SECONDS:-20}" -print_final_stats=0 \
        -artifact_prefix="$root/build-fuzz/$name-" "${args[@]}" >"$log" 2>&1; then
      { echo "-- $name"; grep -v -E '^#[0-9]+' "$log" | tail -n 60 || true
        echo "$name found a crash (full output: $log)"; } >&2
      return 1
    fi
    echo "-- $name: $(tail -n 1 "$log")"
  }
  failed=0 running=0
  for target in "$root"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  [ "$failed" -eq 0 ] || exit 1
fi
echo "All tests passed."
