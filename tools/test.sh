#!/usr/bin/env bash
# Installs what is missing, starts the Firebird server and the CUPS test
# queue, builds everything and runs the whole test suite.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/tools/deps.sh" --test
bash "$ROOT/tools/firebird-server.sh"
bash "$ROOT/tools/cups-queue.sh"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMAR_WERROR=ON
cmake --build "$BUILD" --parallel "$(nproc)"

export VELLAMAR_TEST_SERVER=127.0.0.1
export VELLAMAR_REQUIRE_SERVER=1
export VELLAMAR_TEST_PRINTER="${VELLAMAR_TEST_PRINTER:-VellamarPDF}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 900 -j 2
