#!/bin/bash
# Instructions per strategy-game (callgrind, the run itself only): one strategy on
# 大路 with flat stakes, its bet method the built-in pattern method, the sample module
# 跟隨上一局 or the sample script 跟隨上一局, over SHOES dealt shoes (default 2000).
# Usage: bench/callgrind-scripts.sh [BUILD] [SHOES]
set -eu
B=${1:-build}; N=${2:-2000}
out=$(mktemp -d)
for which in builtin module script; do
  line=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$which" \
           "$B/bench/bench_scripts" --one "$which" "$N" 2>/dev/null)
  games=$(echo "$line" | awk '{print $2}')
  ir=$(awk '/^totals:/ {print $2}' "$out/$which")
  echo "$which: $ir instructions / $games games = $((ir / games)) per strategy-game"
done
rm -rf "$out"
