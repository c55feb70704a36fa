#!/bin/sh
# Runs a command beside a PostgreSQL server of its own: a cluster made by
# initdb in a fresh temporary folder, owned by an unprivileged user, the
# server listening only on a Unix socket in that folder. The command sees
#   VORLIN_TEST_PGHOST  the socket folder
#   VORLIN_TEST_PGUSER  the cluster's superuser (trusted on the socket)
#   VORLIN_TEST_PGPASSWORD  the password of role vorlin_password, the one
#                       role that signs in with a password
# The server is stopped and the folder removed when the command ends, also
# when it fails or is interrupted. Without the server binaries the command
# runs alone (the tests that need the server say so), except in CI, where
# that is an error.
#
# The tests run the server with fsync off, for speed; VORLIN_PG_FSYNC=on
# makes it flush as a real server does (the benchmark's figures use that).
#
# Usage: scripts/with-postgres.sh COMMAND [ARG...]
set -eu

find_bin() {
  for dir in /usr/lib/postgresql/*/bin; do
    [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ] && { echo "$dir"; return 0; }
  done
  command -v initdb >/dev/null 2>&1 && dirname "$(command -v initdb)" && return 0
  return 1
}

if ! PG_BIN="$(find_bin)"; then
  if [ "${CI:-}" = "true" ]; then
    echo "with-postgres: the PostgreSQL server binaries (initdb, pg_ctl) are missing" >&2
    exit 1
  fi
  echo "with-postgres: no PostgreSQL server binaries; the server tests will be skipped" >&2
  exec "$@"
fi

# The server never runs as root: as root, it runs as the package's postgres
# user, or as one made for it.
RUN_AS=""
if [ "$(id -u)" -eq 0 ]; then
  PG_USER=postgres
  if ! id "$PG_USER" >/dev/null 2>&1; then
    PG_USER=vorlin-pg
    id "$PG_USER" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$PG_USER"
  fi
  RUN_AS="runuser -u $PG_USER --"
fi

PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/vorlin-pg.XXXXXX")"
[ -n "$RUN_AS" ] && chown "$PG_USER" "$PG_DIR"
chmod 700 "$PG_DIR"
DATA="$PG_DIR/data"
SUPERUSER=vorlin_test

stop_server() {
  if [ -f "$DATA/postmaster.pid" ]; then
    $RUN_AS "$PG_BIN/pg_ctl" -D "$DATA" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

$RUN_AS "$PG_BIN/initdb" -D "$DATA" -U "$SUPERUSER" --auth=trust -E UTF8 --no-locale \
  --no-sync >"$PG_DIR/initdb.log" 2>&1 || { cat "$PG_DIR/initdb.log" >&2; exit 1; }
# Only the socket in the private folder; trust there is guarded by the
# folder's permissions. One role signs in with a password, for the tests of
# a wrong one.
cat >"$DATA/pg_hba.conf" <<EOF
local all vorlin_password scram-sha-256
local all all trust
EOF
$RUN_AS "$PG_BIN/pg_ctl" -D "$DATA" -w -t 60 -l "$PG_DIR/server.log" \
  -o "-c listen_addresses='' -c unix_socket_directories='$PG_DIR' -c fsync=${VORLIN_PG_FSYNC:-off} -c max_connections=100" \
  start >/dev/null || { cat "$PG_DIR/server.log" >&2; exit 1; }

# A role that signs in with a password: made up here, given to the tests in
# the environment, sent to the server on standard input.
PASSWORD="$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
echo "CREATE ROLE vorlin_password LOGIN PASSWORD '$PASSWORD'" |
  "$PG_BIN/psql" -h "$PG_DIR" -U "$SUPERUSER" -d postgres -q -v ON_ERROR_STOP=1 >/dev/null

export VORLIN_TEST_PGHOST="$PG_DIR"
export VORLIN_TEST_PGPASSWORD="$PASSWORD"
export VORLIN_TEST_PGUSER="$SUPERUSER"
export VORLIN_TEST_PGDATA="$DATA"
export VORLIN_TEST_PGBIN="$PG_BIN"
export VORLIN_TEST_PGRUNAS="$RUN_AS"
status=0
"$@" || status=$?
exit $status
