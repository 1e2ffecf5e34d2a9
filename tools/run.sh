#!/usr/bin/env bash
# Installs what is missing, builds Vellamar and starts it on the local
# (embedded) database. Extra arguments go to the program (e.g. --home DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/tools/deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMAR_BUILD_BENCH=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target vellamar vellamar_templates
cd "$BUILD/bin"
exec ./vellamar "$@"
