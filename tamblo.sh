#!/usr/bin/env bash
# The two everyday commands: play the game, or run every test.
set -euo pipefail
cd "$(dirname "$0")"

PRESET="${TAMBLO_PRESET:-release}"
JOBS="$(nproc 2>/dev/null || echo 4)"

build() {
  bash scripts/setup
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" -j "$JOBS"
}

case "${1:-}" in
  play)
    shift
    build
    exec "build/$PRESET/tamblo" "$@"
    ;;
  test)
    shift
    build
    ctest --preset "$PRESET" "$@"
    ;;
  *)
    echo "usage: ./tamblo.sh play [ARGS] | ./tamblo.sh test" >&2
    exit 2
    ;;
esac
