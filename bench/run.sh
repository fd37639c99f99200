#!/usr/bin/env bash
# Builds an optimised zu32 in build-bench/ (unless --zu32 PATH is given) and
# times it on generated programs of growing size; see bench/README.md.
#   bench/run.sh [--zu32 PATH] [--runs N] [--sizes BYTES...] [--callgrind] [--keep]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
args=("$@")
if [[ " ${args[*]-} " != *" --zu32 "* ]]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DZU32_TESTS=OFF >/dev/null
  cmake --build "$root/build-bench" --target zu32 -j"$(nproc)" >/dev/null
  args+=(--zu32 "$root/build-bench/zu32")
fi
exec python3 "$root/bench/measure.py" "${args[@]}"
