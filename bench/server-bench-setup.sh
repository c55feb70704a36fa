# Sourced by the benchmarks that talk to a PostgreSQL server (bash).
#
# check_server_programs BUILD_DIR: vorlin-tool and vorlin-tool-server are
#   built there, or the script stops.
# use_own_server_unless_given ARGS...: with SERVER empty, runs the calling
#   script again (with the arguments given) beside a server of
#   scripts/with-postgres.sh that flushes as a real one, and there sets
#   SERVER to its socket folder, as its superuser, in its first database.

check_server_programs() {
  for program in "$1/vorlin-tool" "$1/vorlin-tool-server"; do
    [ -x "$program" ] || { echo "$0: $program is missing; build it first" >&2; exit 2; }
  done
}

use_own_server_unless_given() {
  [ -z "$SERVER" ] || return 0
  if [ -z "${VORLIN_TEST_PGHOST:-}" ]; then
    [ -z "${VORLIN_BENCH_OWN_SERVER:-}" ] ||
      { echo "$0: no PostgreSQL server could be started (Debian: postgresql)" >&2; exit 2; }
    export VORLIN_BENCH_OWN_SERVER=1
    export VORLIN_PG_FSYNC=${VORLIN_PG_FSYNC:-on}
    exec "$(dirname "$0")/../scripts/with-postgres.sh" "$0" "$@"
  fi
  SERVER=$VORLIN_TEST_PGHOST
  export PGUSER=$VORLIN_TEST_PGUSER PGDATABASE=postgres
}
