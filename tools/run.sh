#!/usr/bin/env bash
# Installs what is missing, builds Vellamar and starts it on the local
# (embedded) database. Extra arguments go to the program (e.g. --home DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VELLAMAR_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/tools/deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMAR_BUILD_BENCH=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target vellamar vellamar_templates
# The embedded engine keeps its lock files in /tmp/firebird; when a server
# or another user created that folder first, this user needs its group.
if [[ -d /tmp/firebird && ! -w /tmp/firebird ]]; then
  echo "Aviso: sem permissão em /tmp/firebird. Adicione o usuário ao grupo firebird:" >&2
  echo "  sudo usermod -aG firebird $(id -un)   (e entre novamente na sessão)" >&2
fi
cd "$BUILD/bin"
exec ./vellamar "$@"
