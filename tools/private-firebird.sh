#!/usr/bin/env bash
# For tests only, never for a house's server (SYSDBA gets the default
# password). A private Firebird 3 server for tests that stop and start a
# server, or change its passwords: its own
# configuration folder, lock folder, security database and port, so the
# shared server on 127.0.0.1:3050 is never touched.
#
#   private-firebird.sh prepare DIR PORT   makes DIR (configuration, security
#                                          database with SYSDBA's password)
#   private-firebird.sh run DIR            runs the server in the foreground
#                                          (exec: the caller's child is the
#                                          server; SIGKILL stops it)
set -euo pipefail

ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
[[ -d $ROOT ]] || ROOT=$(dirname "$(readlink -f /etc/firebird/3.0/firebird.conf)")/../lib/firebird/3.0
PASSWORD=tidewharf

cmd=${1:-}
dir=${2:-}
[[ -n $cmd && -n $dir ]] || { echo "uso: $0 prepare DIR PORTA | run DIR" >&2; exit 2; }

case $cmd in
prepare)
  port=${3:?porta}
  mkdir -p "$dir/root" "$dir/lock"
  for f in intl plugins lib UDF firebird.msg; do
    [[ -e $ROOT/$f ]] && ln -sfn "$ROOT/$f" "$dir/root/$f"
  done
  cp /etc/firebird/3.0/plugins.conf "$dir/root/plugins.conf"
  [[ -f /etc/firebird/3.0/fbintl.conf ]] && cp /etc/firebird/3.0/fbintl.conf "$dir/root/fbintl.conf"
  cat >"$dir/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
IpcName = vellamar_private_$port
ServerMode = Super
CONF
  cat >"$dir/root/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
CONF
  if [[ ! -f $dir/security3.fdb ]]; then
    export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock
    echo "create database '$dir/security3.fdb' user SYSDBA;" | isql-fb -q
    echo "create user SYSDBA password '$PASSWORD' using plugin Srp; commit;" |
      isql-fb -q -user SYSDBA "$dir/security3.fdb"
  fi
  ;;
run)
  export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock
  exec /usr/sbin/firebird
  ;;
*)
  echo "comando desconhecido: $cmd" >&2
  exit 2
  ;;
esac
