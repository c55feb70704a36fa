#!/bin/sh
# Writes the manual pages vorlin.1.gz and vorlin-tool.1.gz into OUTDIR.
# Nothing in them is written a second time: vorlin-tool(1) is the tool's own
# --help (every command's, as the tool prints it) with the description, the
# exit codes and the examples of docs/tool.md; vorlin(1) takes its command
# line from docs/user-guide.md.
# Usage: make-manpages.sh TOOL DOCS-FOLDER OUTDIR VERSION DATE DATA-FOLDER
#   DATE: the release's date (YYYY-MM-DD); DATA-FOLDER: where the help file
#   and the sample library are installed (/usr/share/vorlin).
set -eu
if [ $# -ne 6 ]; then
  echo "usage: $0 TOOL DOCS-FOLDER OUTDIR VERSION DATE DATA-FOLDER" >&2
  exit 2
fi
TOOL=$1 DOCS=$2 OUT=$3 VERSION=$4 DATE=$5 DATA=$6
mkdir -p "$OUT"

# Text made safe for roff, and Markdown's inline marks as roff fonts.
ROFF_TEXT='
function roff(s) {
  gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s)
  if (s ~ /^[.\047]/) s = "\\&" s
  return s
}
function md(s,   out, code, link, i) {
  s = roff(s)
  gsub(/\*\*/, "", s)
  while (match(s, /\[[^]]*\]\([^)]*\)/)) {
    link = substr(s, RSTART + 1, RLENGTH - 2); sub(/\]\(.*$/, "", link)
    s = substr(s, 1, RSTART - 1) link substr(s, RSTART + RLENGTH)
  }
  out = ""; code = 0
  while ((i = index(s, "`")) > 0) {
    out = out substr(s, 1, i - 1) (code ? "\\fR" : "\\fB"); code = !code
    s = substr(s, i + 1)
  }
  return out s
}'

# One --help text as CLI11 lays it out: a description, "Usage: ...", then
# sections ("Positionals:", "Options:", "Subcommands:") of terms in a column
# of 30 characters with their texts beside or below them. For a command
# (top=0): a subsection headed by its usage, its description (indented
# lines kept as they are), its arguments and options as tagged paragraphs.
# For the tool itself (top=1): its options only.
HELP_TO_ROFF="$ROFF_TEXT"'
function flush() {
  if (term != "") body = body ".TP\n\\fB" roff(term) "\\fR\n" roff(text) "\n"
  term = ""; text = ""
}
/^Usage: / { sub(/^Usage: [^ ]+ /, ""); usage = $0; next }
usage == "" {
  if ($0 ~ /^ /) { if (!pre) about = about ".nf\n"; pre = 1 }
  else {
    if (pre) { about = about ".fi\n"; pre = 0 }
    if (about != "") about = about ".PP\n"
  }
  about = about roff($0) "\n"; next
}
/^[A-Z][a-z]+:$/ { flush(); section = $0; next }
section == "Subcommands:" { next }
section == "Options:" && !top && /^  -h,--help / { next }
/^                              / { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $0; next }
/^  [^ ]/ {
  flush()
  if (length($0) > 30 && substr($0, 30, 1) == " ") { term = substr($0, 3, 28); text = substr($0, 31) }
  else term = substr($0, 3)
  sub(/ +$/, "", term); next
}
END {
  flush()
  if (pre) about = about ".fi\n"
  if (!top) printf ".SS \"%s\"\n%s", roff(usage), about
  printf "%s", body
}'

# docs/tool.md: its first paragraph (part=about), its exit table
# (part=exits), or its examples (part=examples): each indented block that
# runs the tool, under the heading of its section.
TOOL_DOC="$ROFF_TEXT"'
part == "about" && /^# / { inside = 1; next }
part == "about" && inside && /^$/ { if (said) exit; next }
part == "about" && inside { print md($0); said = 1; next }
part == "exits" && /^\| Exit \|/ { inside = 1; next }
part == "exits" && inside && /^\|---/ { next }
part == "exits" && inside && /^\|/ {
  n = split($0, cell, /[ ]*\|[ ]*/)
  printf ".TP\n\\fB%s\\fR\n%s\n", roff(cell[2]), md(cell[3]); next
}
part == "exits" && inside { exit }
part == "examples" && /^# / { heading = substr($0, 3); next }
part == "examples" && /^## / { heading = substr($0, 4); shown = 0; next }
part == "examples" && /^    / {
  line = substr($0, 5)
  if (!inblock) { inblock = 1; keep = (line ~ /^\$ vorlin-tool /) }
  if (!keep) next
  if (!shown) { printf ".SS \"%s\"\n", md(heading); shown = 1 }
  if (!open) { print ".PP\n.nf\n.RS 4"; open = 1 }
  print roff(line); next
}
part == "examples" { inblock = 0; if (open) { print ".RE\n.fi"; open = 0 } }
END { if (open) print ".RE\n.fi" }'

commands() {
  "$TOOL" --help | awk '/^Subcommands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }'
}

summary() {
  "$TOOL" --help | awk 'NR == 1 { sub(/\.$/, ""); print tolower(substr($0, 1, 1)) substr($0, 2); exit }'
}

write_tool_page() {
  cat <<EOF
.TH VORLIN\\-TOOL 1 "$DATE" "vorlin\\-tool $VERSION" "User Commands"
.SH NAME
vorlin\\-tool \\- $(summary)
.SH SYNOPSIS
.B vorlin\\-tool
.I COMMAND
.RI [ ARGUMENTS ]
.RI [ OPTIONS ]
.br
.B vorlin\\-tool
.I COMMAND
.B \\-\\-help
.SH DESCRIPTION
EOF
  awk -v part=about "$TOOL_DOC" "$DOCS/tool.md"
  echo ".SH OPTIONS"
  "$TOOL" --help | awk -v top=1 "$HELP_TO_ROFF"
  echo ".SH COMMANDS"
  for command in $(commands); do
    "$TOOL" "$command" --help | awk -v top=0 "$HELP_TO_ROFF"
  done
  echo ".SH EXIT STATUS"
  awk -v part=exits "$TOOL_DOC" "$DOCS/tool.md"
  echo ".SH EXAMPLES"
  awk -v part=examples "$TOOL_DOC" "$DOCS/tool.md"
  cat <<EOF
.SH SEE ALSO
.BR vorlin (1)
EOF
}

# The program's command line: the rows of the user guide's table, each
# form without the program's name, the bare start left out.
PROGRAM_OPTIONS="$ROFF_TEXT"'
/^\| Command line \|/ { inside = 1; next }
inside && /^\|---/ { next }
inside && /^\|/ {
  n = split($0, cell, /[ ]*\|[ ]*/)
  form = cell[2]; gsub(/`vorlin /, "`", form)
  if (form == "`vorlin`") next
  printf ".TP\n%s\n%s\n", md(form), md(cell[3]); next
}
inside { exit }'

write_program_page() {
  cat <<EOF
.TH VORLIN 1 "$DATE" "vorlin $VERSION" "User Commands"
.SH NAME
vorlin \\- desktop editor for libraries of engineering materials
.SH SYNOPSIS
.B vorlin
.RB [ \\-\\-open
.IR FILE.idx ]
.SH DESCRIPTION
.B vorlin
edits a library of engineering materials: a tree of categories, material
types with a description and eight property values kept in SI units and
shown in one of five unit systems.
One library is an index file (\\fI.idx\\fR) and a data file (\\fI.mat\\fR)
with the same base name.
Each open library gets a window of its own: the category tree beside the
list of the materials of the category last clicked.
.SH OPTIONS
EOF
  awk "$PROGRAM_OPTIONS" "$DOCS/user-guide.md"
  cat <<EOF
.SH FILES
.TP
.I $DATA/Help/LIBRARY.HLP
the help that Help > Help... opens
.TP
.IR $DATA/sample\\-library.idx ", " $DATA/sample\\-library.mat
the sample library
.SH SEE ALSO
.BR vorlin\\-tool (1)
EOF
}

write_tool_page > "$OUT/vorlin-tool.1"
write_program_page > "$OUT/vorlin.1"
# -n: no name or time in the archive, so that a build gives the same bytes.
gzip -9nf "$OUT/vorlin-tool.1" "$OUT/vorlin.1"
