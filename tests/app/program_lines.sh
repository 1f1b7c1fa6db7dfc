#!/usr/bin/env bash
# The real program's exit status and lines for what it refuses at start and for standard
# output that cannot be written. Every case runs without a terminal: a refusal that comes
# after the terminal is opened would end with status 1 ("not a terminal") instead of 2.
#   program_lines.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# expect NAME STATUS STDERR-PATTERN -- ARGUMENTS...
expect() {
  local name=$1 status=$2 pattern=$3
  shift 4
  "$program" "$@" </dev/null >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" "$work/err" ||
    [ "$(wc -l <"$work/err")" -ne 1 ]; then
    echo "FAIL $name: status $got (want $status), stderr:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
}

mkdir folder
expect pdf_device 2 '^tabulon: Not a file or folder a PDF can be written to \(pdf:/dev/null\)$' -- \
  --printer pdf:/dev/null
expect pdf_device_batch 2 '^tabulon: Not a file or folder a PDF can be written to \(pdf:/dev/null\)$' -- \
  sheet whole add --printer pdf:/dev/null
expect raw_no_folder 2 '^tabulon: No such folder \(raw:missing/out.prn\)$' -- \
  --printer raw:missing/out.prn
expect raw_no_folder_batch 2 '^tabulon: No such folder \(raw:missing/out.prn\)$' -- \
  sheet whole add --printer raw:missing/out.prn
expect raw_no_folder_absolute 2 '^tabulon: No such folder \(raw:/' -- sheet whole add \
  --printer "raw:$work/missing/out.prn"
expect long_count 2 '^tabulon sheet: --count takes a multiple of 3 from 3 to 99$' -- \
  sheet whole add --count "$(printf '0%.0s' $(seq 254))12"
expect escape_in_path 2 $'^tabulon: No such folder \\(raw:\\?\\[31mgone/x\\)$' -- \
  --printer $'raw:\e[31mgone/x'
[ -z "$(ls -A folder)" ] || { echo "FAIL: a refused run made a file" >&2; failures=$((failures + 1)); }

# Standard output that takes no line: the sheet is made, the line lost is said on stderr.
for case in full closed; do
  if [ "$case" = full ]; then
    "$program" sheet whole add --seed 5 --printer pdf:folder >/dev/full 2>"$work/err"
  else
    "$program" sheet whole add --seed 6 --printer pdf:folder >&- 2>"$work/err"
  fi
  status=$?
  if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -q "^tabulon: cannot write the sheet.s line (" "$work/err"; then
    echo "FAIL stdout_$case: status $status, stderr:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done
[ "$(ls folder | wc -l)" -eq 2 ] || { echo "FAIL: the sheets were not made" >&2; failures=$((failures + 1)); }

# A newline in a folder's name cannot split a summary line.
mkdir $'two\nlines'
"$program" sheet whole add --seed 7 --printer $'pdf:two\nlines' >"$work/out" 2>"$work/err"
if [ "$(wc -l <"$work/out")" -ne 1 ] || ! grep -q '^sheet [0-9]* (seed 7): two?lines/sheet-[0-9]*\.pdf$' "$work/out"; then
  echo "FAIL newline_in_name:" >&2
  cat "$work/out" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all program lines as expected"
exit $((failures > 0))
