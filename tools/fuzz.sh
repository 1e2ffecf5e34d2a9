#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in their own folder and
# runs them side by side for a fixed time each: the template reader over a corpus of the
# real templates (reports/*.fr3), the settings-file reader over a few
# settings files, the report tool's data reader over a few data files, the
# command line (with the typed server code) over a few command lines. Any crash, hang (10 s per input) or sanitizer report
# fails. VELLAMAR_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_FUZZ_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${VELLAMAR_FUZZ_SECONDS:-60}"
start=$SECONDS

cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"

# libFuzzer adds what it finds to the first folder: work on copies.
rm -rf "$BUILD/corpus" "$BUILD/artifacts"
mkdir -p "$BUILD/corpus/template" "$BUILD/corpus/settings" "$BUILD/corpus/jsondata" "$BUILD/corpus/commandline" \
  "$BUILD/artifacts"
cp "$ROOT"/reports/*.fr3 "$BUILD/corpus/template/"
cp "$ROOT"/fuzz/corpus/settings/* "$BUILD/corpus/settings/"
cp "$ROOT"/fuzz/corpus/jsondata/* "$BUILD/corpus/jsondata/"
cp "$ROOT"/fuzz/corpus/commandline/* "$BUILD/corpus/commandline/"

# Both targets run side by side (one core each), then their outcomes are
# read from their logs.
run() { # run TARGET CORPUS DICT: one fuzzing session; its exit status in TARGET.rc
  local target=$1 corpus=$2 dict=$3 log="$BUILD/$1.log" rc=0
  local args=(-max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$BUILD/artifacts/$target-")
  [[ -n "$dict" ]] && args+=(-dict="$dict")
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="print_stacktrace=1" \
    "$BUILD/$target" "${args[@]}" "$corpus" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$BUILD/$target.rc"
}
run fuzz_template "$BUILD/corpus/template" "$ROOT/fuzz/template.dict" &
run fuzz_settings "$BUILD/corpus/settings" "" &
run fuzz_jsondata "$BUILD/corpus/jsondata" "" &
run fuzz_commandline "$BUILD/corpus/commandline" "" &
wait

summary=()
status=0
for target in fuzz_template fuzz_settings fuzz_jsondata fuzz_commandline; do
  corpus="$BUILD/corpus/${target#fuzz_}"
  log="$BUILD/$target.log"
  rc=$(cat "$BUILD/$target.rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$BUILD/artifacts" -name "$target-*" | wc -l)
  if ((rc != 0)); then
    status=1
    tail -40 "$log"
  fi
  summary+=("fuzz: $target ${SECONDS_EACH}s, ${runs:-0} inputs, $(ls "$corpus" | wc -l) in corpus, $crashes crashes, exit $rc")
done
printf '%s\n' "${summary[@]}"
echo "fuzz: total $((SECONDS - start))s"
exit $status
