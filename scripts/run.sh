#!/usr/bin/env bash
# Installs what is missing, builds the game and its demo data folder, and
# starts the game there. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DORBANTA_TESTS=OFF
cd "$root/build/data"
exec "$root/build/orbanta" "$@"
