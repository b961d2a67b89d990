#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the plain
# build with its benchmarks compiled, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for
# a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORBANTA_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The CPU seconds the finished steps have taken so far, from the shell's own
# account of its children: each step prints its share, so the command's
# time on a smaller machine can be told from any run.
# (times runs in this shell, not in a subshell, to see its children.)
cpu_before=0 cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
cpu_step() {
  local now
  times >"$cpu_file"
  now=$(tail -n 1 "$cpu_file" | awk '{ n = 0; for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); n += t[1] * 60 + t[2] } printf "%d", n }')
  echo "-- $1: $((now - cpu_before)) CPU seconds"
  cpu_before=$now
}

# Runs a build's tests. A skipped test fails the pass unless the README
# names it for that pass, with the reason, in a line such as
#   - `Suite.Test` in the sanitizer pass: why it cannot run there.
run_tests() {
  local pass=$1 dir=$2 log status name bad=0
  log="$dir/ctest-output.log"
  set +e
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] || return "$status"
  for name in $(sed -n -E 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(Skipped\)$/\1/p' "$log"); do
    if ! grep -qF -- "- \`$name\` in the $pass pass:" "$root/README.md"; then
      echo "$name was skipped in the $pass pass, and the README does not say why" >&2
      bad=1
    fi
  done
  return "$bad"
}

"$root/scripts/setup.sh"

echo "== plain build"
# Tests on explicitly: the run script builds the same folder without them.
"$root/scripts/build.sh" build -DORBANTA_TESTS=ON -DORBANTA_BENCH=ON
cpu_step "plain build"
run_tests plain "$root/build"
cpu_step "plain tests"

# One clang build serves the sanitizer tests and the fuzz targets: the
# libraries are compiled once, instrumented for both.
fuzz=OFF
if ls "$root"/fuzz/*.cpp >/dev/null 2>&1; then fuzz=ON; fi
echo "== sanitizer build"
"$root/scripts/build.sh" build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DORBANTA_SANITIZE=ON -DORBANTA_FUZZ=$fuzz -DORBANTA_TESTS=ON -DORBANTA_DEMO_DATA=OFF \
  -DORBANTA_DEMO_DATA_DIR="$root/build/data"
cpu_step "sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests sanitizer "$root/build-asan"
cpu_step "sanitizer tests"

if [ "$fuzz" = ON ]; then
  echo "== fuzz targets"
  runs="$root/build-asan/fuzz-runs"
  # The script and XML targets take inputs up to their readers' size caps,
  # far longer than a short run grows its inputs: inputs at the caps are
  # made for the run (too large to keep in the tree) and each is run once.
  seeds="$runs/seeds"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  "$root/build-asan/fuzz/seeds_near_caps" "$seeds"
  # Each target runs on one core: as many run at once as there are jobs.
  fuzz_one() {
    local target=$1 name corpus log at_caps seconds=${ORBANTA_FUZZ_SECONDS:-20} start longest=""
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    at_caps="$seeds/${name#fuzz_}"
    mkdir -p "$runs/corpus/$name"
    local args=("$runs/corpus/$name")
    [ -d "$corpus" ] && args+=("$corpus")
    # The whole output goes to a log and the failing input to fuzz-runs/,
    # so a crash shows its report and leaves nothing in the source tree.
    log="$runs/$name.log"
    : >"$log"
    crashed() {
      { echo "-- $name"; grep -v -E '^#[0-9]+' "$log" | tail -n 60 || true
        echo "$name found a crash (full output: $log)"; } >&2
    }
    # The inputs at the caps run first, in the target's time; they stay out
    # of its corpus, where inputs that take seconds each would take most of
    # the short run from the small ones. (Without the leak check, which runs
    # an input again after the first one's set-up.)
    if [ -d "$at_caps" ]; then
      start=$SECONDS
      if ! "$target" -detect_leaks=0 -artifact_prefix="$runs/$name-" "$at_caps"/* >>"$log" 2>&1; then
        crashed
        return 1
      fi
      seconds=$((seconds - (SECONDS - start)))
      [ "$seconds" -ge 5 ] || seconds=5
      longest=" (first inputs at the caps, up to $(stat -c %s "$at_caps"/* | sort -n | tail -n 1) bytes)"
    fi
    if ! "$target" -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="$runs/$name-" "${args[@]}" >>"$log" 2>&1; then
      crashed
      return 1
    fi
    echo "-- $name: $(tail -n 1 "$log")$longest"
  }
  failed=0 running=0
  for target in "$root"/build-asan/fuzz/fuzz_*; do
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
  rm -rf "$seeds"
  [ "$failed" -eq 0 ] || exit 1
  cpu_step "fuzz targets"
fi
echo "All tests passed."
