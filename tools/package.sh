#!/usr/bin/env bash
# Builds the Debian package from an existing build folder and checks it:
# the file list (programs, every report template, the menu entry, the
# icons), the Depends line, and the packaged programs themselves run from a
# scratch root (a headless first set-up on the embedded engine; a template
# found by name in the installed share folder). Any gap fails.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-${VELLAMAR_BUILD_DIR:-$ROOT/build}}"
start=$SECONDS

rm -f "$BUILD"/vellamar_*.deb
cmake --build "$BUILD" --target package >"$BUILD/package.log" 2>&1 || { cat "$BUILD/package.log"; exit 1; }
debs=("$BUILD"/vellamar_*.deb)
DEB="${debs[0]}"
[[ -f "$DEB" ]] || { echo "package: no vellamar_*.deb in $BUILD" >&2; exit 1; }

problems=()
contents=$(dpkg-deb -c "$DEB" | awk '{print $NF}' | sed 's|^\./|/|')
need=(/usr/bin/vellamar /usr/bin/vellamar-report /usr/share/applications/vellamar.desktop)
for size in 48 64 128 256; do
  need+=("/usr/share/icons/hicolor/${size}x${size}/apps/vellamar.png")
done
for tpl in "$ROOT"/reports/*.fr3; do
  need+=("/usr/share/vellamar/reports/$(basename "$tpl")")
done
for f in "${need[@]}"; do
  grep -qxF "$f" <<<"$contents" || problems+=("missing $f")
done
# Nothing of the tests or benchmarks.
if grep -E '/(test_|vellamar-bench|fuzz_)' <<<"$contents"; then
  problems+=("test or benchmark programs in the package")
fi

depends=$(dpkg-deb -f "$DEB" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6sql6-ibase \
         libfbclient2 firebird3.0-server-core qt6-translations-l10n fonts-dejavu-core; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || problems+=("Depends lacks $p")
done

# Unpack into a scratch root and use what is there.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
dpkg-deb -x "$DEB" "$SCRATCH/root"
desktop="$SCRATCH/root/usr/share/applications/vellamar.desktop"
if [[ -f "$desktop" ]]; then
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [[ -x "$SCRATCH/root/usr/bin/${exec_line%% *}" ]] || problems+=("desktop Exec '$exec_line' is not a packaged program")
  grep -qx 'Icon=vellamar' "$desktop" || problems+=("desktop entry without Icon=vellamar")
  grep -qx 'Name=Vellamar' "$desktop" || problems+=("desktop entry without Name=Vellamar")
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || problems+=("desktop entry does not validate")
  fi
fi
icon="$SCRATCH/root/usr/share/icons/hicolor/256x256/apps/vellamar.png"
if [[ -f "$icon" ]] && command -v identify >/dev/null; then
  [[ $(identify -format '%m %wx%h' "$icon") == "PNG 256x256" ]] || problems+=("icon is not a 256x256 PNG")
fi
if [[ -x "$SCRATCH/root/usr/bin/vellamar" ]]; then
  # The packaged program sets up a new home on the embedded engine.
  if ! QT_QPA_PLATFORM=offscreen "$SCRATCH/root/usr/bin/vellamar" --home "$SCRATCH/home" --setup \
       --house "POUSADA TESTE" --address "RUA A, 1" --city "CIDADE" --state SP --user ADMIN <<<"123" \
       >"$SCRATCH/setup.log" 2>&1 || [[ ! -s "$SCRATCH/home/DBVellamar.FDB" ]]; then
    cat "$SCRATCH/setup.log"
    problems+=("the packaged vellamar --setup failed")
  fi
fi
if [[ -x "$SCRATCH/root/usr/bin/vellamar-report" ]]; then
  # A template named without a folder is found in ../share/vellamar/reports.
  mkdir -p "$SCRATCH/elsewhere"
  if ! (cd "$SCRATCH/elsewhere" && QT_QPA_PLATFORM=offscreen "$SCRATCH/root/usr/bin/vellamar-report" \
        --template CheckOutCupom_receipt_80mm.fr3 --pdf out.pdf >"$SCRATCH/report.log" 2>&1) \
     || [[ ! -s "$SCRATCH/elsewhere/out.pdf" ]]; then
    cat "$SCRATCH/report.log"
    problems+=("the packaged vellamar-report did not find its installed template")
  fi
fi

if ((${#problems[@]})); then
  printf 'package: %s\n' "${problems[@]}" >&2
  echo "package: $(basename "$DEB") FAILED (${#problems[@]} problems)"
  exit 1
fi
echo "package: $(basename "$DEB") $(du -k "$DEB" | cut -f1) KiB, $(wc -l <<<"$contents") entries, binaries, $(ls "$ROOT"/reports/*.fr3 | wc -l) templates, desktop entry, 4 icons checked; Depends: $depends; $((SECONDS - start))s"
