#!/usr/bin/env bash
# Runs a fuzz target on a seed corpus collected afresh from the examples and
# the end-to-end cases, with the QIL dictionary.
#   fuzz/run.sh BUILD_DIR [TARGET] [libFuzzer options...]
# TARGET is compile_fuzzer (default) or lexer_fuzzer. New inputs are kept in
# BUILD_DIR/fuzz-corpus/TARGET, crashes in BUILD_DIR/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [TARGET] [libFuzzer options...]}" && pwd)"
shift
target=compile_fuzzer
if [[ $# -gt 0 && $1 != -* ]]; then
  target=$1
  shift
fi
binary="$build/fuzz/$target"
[[ -x $binary ]] || { echo "no $binary: configure with -DZU32_FUZZ=ON" >&2; exit 1; }

# The first byte of an input picks the switches, so every source is seeded
# once with each of the four choices.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/fuzz-corpus/$target" "$build/fuzz-artifacts"
shopt -s nullglob globstar
n=0
for source in "$root"/examples/*.s "$root"/tests/e2e/cases/**/*.s; do
  for switches in 0 1 2 3; do
    { printf "\\x0$switches"; cat "$source"; } >"$seeds/$n-$switches.s"
  done
  n=$((n + 1))
done
# The source reader fills a 4096-byte buffer; the examples and cases are all
# shorter, and the fuzzer's own inputs grow too slowly to get past it, so
# generated programs of about 4, 9 and 36 KB are seeded as well.
for size in 2048 4096 16384; do
  python3 "$root/bench/gen_qil.py" "$size" "$seeds/generated-$size.s" >/dev/null
  for switches in 0 1 2 3; do
    { printf "\\x0$switches"; cat "$seeds/generated-$size.s"; } >"$seeds/$n-$switches.s"
  done
  rm "$seeds/generated-$size.s"
  n=$((n + 1))
done
echo "seeded $n sources"

exec "$binary" -dict="$root/fuzz/qil.dict" -timeout=10 \
  -artifact_prefix="$build/fuzz-artifacts/" "$@" \
  "$build/fuzz-corpus/$target" "$seeds"
