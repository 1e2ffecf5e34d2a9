#!/usr/bin/env bash
# Installs what is missing, starts the Firebird server and the CUPS test
# queue and builds everything; builds and checks the Debian package, runs
# the fuzz targets for a fixed time, runs the core and report tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (a second build; that is
# their one run), and last runs the rest of the test suite and shows the
# reliability figures. After
# the build, every step runs even when one before failed; the exit status
# is non-zero when any failed. A summary line per step closes the output.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_BUILD_DIR:-$ROOT/build}"
start=$SECONDS
summary=()
failed=0
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
step() { # step NAME COMMAND...: runs one step; keeps its time, outcome and own summary lines
  local name=$1 t=$SECONDS rc=0
  shift
  set +e
  "$@" 2>&1 | tee "$LOGS/$name.log"
  rc=${PIPESTATUS[0]}
  set -e
  ((rc == 0)) || failed=1
  summary+=("$(printf '%-10s %s in %ss' "$name" "$( ((rc == 0)) && echo ok || echo "FAILED (exit $rc)")" $((SECONDS - t)))")
  while IFS= read -r line; do summary+=("           $line"); done \
    < <(grep -E "^($name: |[0-9]+% tests passed)" "$LOGS/$name.log" || true)
  return 0
}

bash "$ROOT/tools/deps.sh" --test
bash "$ROOT/tools/firebird-server.sh"
bash "$ROOT/tools/cups-queue.sh"

t=$SECONDS
# Benchmarks stated here: tools/run.sh turns them off in the same build
# folder, and the test command must build what a clean clone builds.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMAR_WERROR=ON -DVELLAMAR_BUILD_BENCH=ON
cmake --build "$BUILD" --parallel "$(nproc)"
summary+=("$(printf '%-10s ok in %ss' build $((SECONDS - t)))")

export VELLAMAR_TEST_SERVER=127.0.0.1
export VELLAMAR_REQUIRE_SERVER=1
export VELLAMAR_TEST_PRINTER="${VELLAMAR_TEST_PRINTER:-VellamarPDF}"
export QT_QPA_PLATFORM=offscreen

step package bash "$ROOT/tools/package.sh" "$BUILD"
step fuzz bash "$ROOT/tools/fuzz.sh"
step sanitizers bash "$ROOT/tools/sanitizers.sh"

# The core and report tests ran under the sanitizers above, on both
# engines: here the rest (windows, reliability, packaging, reports on paper).
ctest_suite() { (cd "$BUILD" && ctest --output-on-failure --timeout 900 -j 2 -LE '^(core|report)$'); }
step ctest ctest_suite
# The reliability tests leave their figures here.
if [[ -f "$BUILD/reliability-figures.txt" ]]; then
  echo "--- reliability figures"
  cat "$BUILD/reliability-figures.txt"
fi

echo "--- summary ($((SECONDS - start))s in all)"
printf '%s\n' "${summary[@]}"
exit $failed
