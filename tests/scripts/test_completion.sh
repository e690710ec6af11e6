#!/usr/bin/env bash
# The bash completion of quillor-gen as bash-completion runs it: each line is
# completed as if TAB were pressed at its end, and COMPREPLY is what would be
# offered. The options and ranges it must offer are read from the built
# program's --help. Exit 77 (skipped) without bash-completion.
src=${1:?source dir}; bin=${2:?binary dir}
completion=${3:-$src/packaging/quillor-gen.bash}
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "CANNOT RUN: bash-completion is missing (tools/setup.sh installs it)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# bash-completion is written for interactive shells: no set -u, no set -e.
source "$framework"
source "$completion"
PATH=$bin:$PATH
help=$(quillor-gen --help) || { echo "FAIL: quillor-gen --help"; exit 1; }

# COMPREPLY for the line $1 (the cursor at its end), sorted, one line.
# readline makes "=" a word of its own, so "--degree=1" is three words.
offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"${line//=/ = }"
  if [[ $line == *' ' || $line == *= ]]; then COMP_WORDS+=(""); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quillor_gen quillor-gen "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# What --help lists and says.
options=$(grep -oE '^  --[a-z-]+' <<<"$help" | sed 's/^  //' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
top=$(sed -n 's/.*degree of approximation, 0 to \([0-9]*\).*/\1/p' <<<"$help")
words=$(sed -n 's/.*word degree 1 to \([0-9]*\) instead.*/\1/p' <<<"$help")
[ -n "$top" ] && [ -n "$words" ] || { echo "FAIL: --help names no degree range"; exit 1; }
grep -q -- '--degree' <<<"$options" || { echo "FAIL: no options in --help"; exit 1; }
degrees=$(seq 0 "$top" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
word_degrees=$(seq 1 "$words" | tr '\n' ' ' | sed 's/ $//')

# A folder with texts, a subfolder and a file that is not a text.
mkdir -p "$work/files/korpus" "$work/files/kapitel"
touch "$work/files/gedicht.txt" "$work/files/aufsatz.txt" "$work/files/notiz.md"
cd "$work/files" || exit 1

cases=(
  "quillor-gen -|$options"
  "quillor-gen --|$options"
  "quillor-gen --degree 3 --|$options"
  "quillor-gen --own-t|--own-texts --own-texts-limit"
  "quillor-gen --deg|--degree"
  "quillor-gen --degree |$degrees"
  "quillor-gen --degree 1|$(grep '^1' <<<"${degrees// /$'\n'}" | tr '\n' ' ' | sed 's/ $//')"
  "quillor-gen --degree=|$degrees"
  "quillor-gen --words |$word_degrees"
  "quillor-gen --encoding |cp1252 utf-8"
  "quillor-gen --encoding=c|cp1252"
  "quillor-gen --texts |kapitel korpus"
  "quillor-gen --texts k|kapitel korpus"
  "quillor-gen --own-texts |aufsatz.txt gedicht.txt kapitel korpus notiz.md"
  "quillor-gen --own-texts g|gedicht.txt"
  "quillor-gen --own-texts gedicht.txt a|aufsatz.txt"
  "quillor-gen --own-texts=g|gedicht.txt"
  "quillor-gen --own-texts gedicht.txt --degree 3 |"
  "quillor-gen --origin n|notiz.md"
  "quillor-gen --output a|aufsatz.txt"
  "quillor-gen --length |"
  "quillor-gen --seed |"
  "quillor-gen --stats |"
)
for c in "${cases[@]}"; do
  line=${c%%|*} want=${c#*|}
  got=$(offered "$line")
  [ "$got" = "$want" ] || fail "'$line<TAB>' offers '$got', not '$want'"
done

[ "$failures" = 0 ] || exit 1
echo "ok: ${#cases[@]} completions of quillor-gen, its options as --help lists them"
