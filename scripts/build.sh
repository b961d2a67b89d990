#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh <folder> [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=${ORBANTA_JOBS:-$(nproc)}
cmake -S "$root" -B "$root/$dir" -G "Unix Makefiles" "$@" >/dev/null
cmake --build "$root/$dir" -j "$jobs"
