#!/usr/bin/env bash
# Starts CUPS (no systemd) and adds the PDF queue the printing tests use.
set -euo pipefail
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
QUEUE="${VELLAMAR_TEST_PRINTER:-VellamarPDF}"

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  $SUDO mkdir -p /run/cups
  $SUDO /usr/sbin/cupsd
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi
if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
  $SUDO lpadmin -p "$QUEUE" -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E
fi
$SUDO cupsenable "$QUEUE" || true
$SUDO cupsaccept "$QUEUE" || true
echo "Fila de impressão $QUEUE pronta"
