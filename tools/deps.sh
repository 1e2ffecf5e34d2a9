#!/usr/bin/env bash
# Installs what Vellamar needs on Debian 12 (build, run, test). Idempotent:
# nothing is fetched when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6sql6-ibase qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  fonts-dejavu-core libxcb1-dev libssl-dev
)
if [[ "${1:-}" == "--test" ]]; then
  PACKAGES+=(firebird3.0-server cups printer-driver-cups-pdf poppler-utils xvfb xauth imagemagick libbenchmark-dev
             dpkg-dev desktop-file-utils clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "Instalando: ${missing[*]}"
  # The server package asks for the SYSDBA password; give it the house's.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password tidewharf" | $SUDO debconf-set-selections
  echo "firebird3.0-server shared/firebird/enabled boolean true" | $SUDO debconf-set-selections || true
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
