#!/bin/bash
# The bash completion of vorlin-tool, run as bash runs it on Tab, against
# the tool it completes: each case is the words typed (the last one being
# completed) and the completions offered.
# Usage: completion-test.sh COMPLETION-SCRIPT TOOL
set -u
# shellcheck source=/dev/null
source "$1"
TOOL=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir cards
touch steel.idx steel.mat "my lib.idx" data.csv

failures=0
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$TOOL" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vorlin_tool
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
  if [ "$got" != "$wanted" ]; then
    echo "FAILED: vorlin-tool $*<Tab>: got \"$got\", wanted \"$wanted\"" >&2
    failures=$((failures + 1))
  fi
}

# Commands, and the tool's own options.
expect "chart|check|compact|convert" c
expect "export" ex
expect "--help|--version" --
# A command's options, and the values an option takes.
expect "--help|--json" info steel --
expect "--decimal-comma|--delimiter|--dry-run" import steel data.csv --d
expect "calculix|csv|fcmat|json|matml|xlsx" export steel --format ""
expect "N-mm-t" export steel --units N
expect "0|1|2|3|4" show steel --system ""
expect ",|;|tab" import steel data.csv --delimiter ""
expect "" find steel --where ""
# LIB arguments complete to index files and folders, FILE to any file,
# wherever they stand among the options.
expect "cards|my lib.idx|steel.idx" info ""
expect "steel.idx" export --system 2 st
expect "cards|my lib.idx|steel.idx" check --json --values ""
expect "cards|data.csv|my lib.idx|steel.idx|steel.mat" import steel ""
expect "data.csv" import --format csv steel d
expect "cards|data.csv|my lib.idx|steel.idx|steel.mat" export steel --output ""
# Arguments that are not files, and commands the tool does not have.
expect "" show steel ""
expect "" nosuch ""

if [ "$failures" -ne 0 ]; then
  echo "$failures completion case(s) failed" >&2
  exit 1
fi
echo "bash completion: every case passed"
