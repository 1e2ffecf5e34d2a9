#!/usr/bin/env bash
# Builds the core and report test programs once more with AddressSanitizer
# and UndefinedBehaviorSanitizer in their own folder and runs them. Any
# sanitizer report fails the run. Expects the Firebird server and the
# environment that tools/test.sh sets up.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_ASAN_DIR:-$ROOT/build-asan}"
start=$SECONDS

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELLAMAR_BUILD_BENCH=OFF -DVELLAMAR_WERROR=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

# Test names are their target names; build only the core and report ones.
mapfile -t targets < <(cd "$BUILD" && ctest -N -L '^(core|report)$' | sed -n 's/^ *Test *#[0-9]*: *//p')
if ((${#targets[@]} == 0)); then
  echo "sanitizers: no core or report test found" >&2
  exit 1
fi
# The tests read the report templates from bin/, as in the main build.
cmake --build "$BUILD" --parallel "$(nproc)" --target vellamar_templates "${targets[@]}"
built=$((SECONDS - start))

# Leaks inside the Firebird client and Qt's plugins are theirs, not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$BUILD"
status=0
ctest --output-on-failure --timeout 1200 -j 2 -L '^(core|report)$' || status=$?
echo "sanitizers: ${#targets[@]} core/report test programs under ASan+UBSan, build ${built}s, total $((SECONDS - start))s, ctest exit ${status}"
exit $status
