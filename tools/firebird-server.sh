#!/usr/bin/env bash
# For the test command only, never for a house's server: starts a Firebird
# 3 server on 127.0.0.1:3050 without systemd, with SYSDBA on the default
# password older houses share. Safe to run when it is already up.
set -euo pipefail
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

if listening; then
  echo "Firebird já está escutando em 127.0.0.1:3050"
  exit 0
fi

$SUDO mkdir -p /run/firebird3.0 /tmp/firebird
$SUDO chown -R firebird:firebird /run/firebird3.0 /tmp/firebird
$SUDO chmod 0770 /run/firebird3.0 /tmp/firebird

# Make sure SYSDBA has the program's password (the package may have been
# installed earlier with another one): change it in the security database
# through the embedded engine, before the server holds the file.
SEC=/var/lib/firebird/3.0/system/security3.fdb
if [[ -f "$SEC" ]]; then
  echo "create or alter user SYSDBA password 'tidewharf' using plugin Srp;" |
    $SUDO isql-fb -q -user SYSDBA "$SEC" >/dev/null 2>&1 || true
  $SUDO chown firebird:firebird "$SEC" || true
fi

$SUDO start-stop-daemon --start --quiet --chuid firebird:firebird \
  --pidfile /run/firebird3.0/fbguard.pid \
  --exec /usr/sbin/fbguard -- -daemon -forever -pidfile /run/firebird3.0/fbguard.pid

for _ in $(seq 1 100); do
  listening && { echo "Firebird iniciado em 127.0.0.1:3050"; exit 0; }
  sleep 0.1
done
echo "Firebird não iniciou (veja /var/log/firebird/firebird3.0.log)" >&2
exit 1
