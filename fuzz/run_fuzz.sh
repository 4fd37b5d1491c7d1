#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a fixed
# time on its corpus:
#   fuzz/run_fuzz.sh [--build DIR] [-DOPTION=VALUE ...] [seconds per target] [target ...]
# The build goes to DIR (default build-fuzz), configured with any -D options
# given (RATING_PORTABLE_EXTENDED=ON, say). New inputs found go to a scratch
# corpus under DIR, not into the repository; a crashing input is saved there
# as crash-* and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh
root=$(pwd)
build=build-fuzz
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    -D*) options+=("$1"); shift ;;
    *) break ;;
  esac
done
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRATING_FUZZ=ON -DRATING_TESTS=OFF ${options[@]+"${options[@]}"} >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

status=0
for target in "${targets[@]}"; do
  scratch=$build/corpus-$target
  mkdir -p "$scratch"
  echo "== fuzz_$target for ${seconds}s"
  if ! (cd "$build" && ./fuzz/fuzz_$target -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "corpus-$target" "$root/fuzz/corpus/$target" \
        2>&1 | grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written)|ERROR|Done "); then
    :
  fi
  # Any one kind of these files is a failure (ls of all three patterns would
  # fail, and so say nothing, whenever one of them matches no file).
  found=$(find "$build" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \))
  if [ -n "$found" ]; then
    echo "fuzz_$target found a failing input:"; echo "$found"
    status=1
  fi
done
exit $status
