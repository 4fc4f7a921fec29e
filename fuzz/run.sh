#!/usr/bin/env bash
# Builds the whole-game fuzzer with clang and fuzzes for a bounded time
# (default 120 s). Fails on a crash, a hang (10 s per input) or a broken
# invariant; the input that did it is left in fuzz/findings/.
# Usage: fuzz/run.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DRERIZEV_FUZZ=ON \
  -DRERIZEV_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j2 --target game_fuzzer
work=$(mktemp -d)
mkdir -p fuzz/findings
./build-fuzz/game_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -artifact_prefix=fuzz/findings/ -print_final_stats=1 "$work" fuzz/corpus
rm -rf "$work"
