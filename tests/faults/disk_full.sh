#!/usr/bin/env bash
# shellcheck disable=SC2031 # each case runs in a subshell of its own, by design
# The disk fills while a PDF is written. The program must end with its error report (one
# line on stderr in batch mode, the error screen at a terminal) and status 1, leave no
# temporary or cut-short file under any name, keep the sheet it could not save as a whole
# PDF somewhere else and say where, and lose nothing written before: earlier sheets, the
# earlier version of a class-set file, and the user's own files.
#   disk_full.sh PROGRAM CASE...
# The full disk is a small tmpfs mounted in a mount namespace of this script's own, so it
# goes away with the script whatever happens. Cases:
#   batch_file       a class set into one file on the small disk (pdf:PATH)
#   batch_folder     a class set into the current folder, on the small disk: the sheet is
#                    kept in the temporary folder instead
#   batch_nowhere    the same with the temporary folder full too: the sheet cannot be kept,
#                    and the report says so
#   at_terminal      a sheet printed from the dialogue in tmux onto a disk already full
#   file_size_limit  a class set into one file under a file-size limit (ulimit -f), which
#                    the system enforces with SIGXFSZ
#   raw_batch_disk   a class set of printer bytes (raw:PATH) onto the small disk: the sheet
#                    the disk filled in is kept whole as a PDF in the current folder
#   raw_dev_full     the same into /dev/full, which takes no byte at all
if [ -z "${TABULON_IN_NAMESPACE:-}" ]; then
  if ! unshare -m true 2>/dev/null; then
    echo "disk_full: cannot make a mount namespace (needs root)" >&2
    exit 77
  fi
  exec env TABULON_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
program=$(realpath "$1")
shift
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"

# A disk of $2 kilobytes at folder $1.
small_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2k,mode=755" tmpfs "$1" || fail "cannot mount a tmpfs"
}
fill_disk() {
  cat /dev/zero >"$1/filler" 2>/dev/null || true
}

# The one line on stderr of a sheet that could not be saved; prints where it was kept.
expect_kept_report() {
  local err=$1 target=$2 line kept number
  [ "$(wc -l <"$err")" = 1 ] || fail "expected one line on stderr: $(cat "$err")"
  line=$(cat "$err")
  # One sheet, or (into one file) every sheet since the file was last saved.
  [[ $line =~ ^tabulon:\ Cannot\ save\ (.*)\ \(disk\ full\)\;\ (the\ sheet\ was|the\ [0-9]+\ sheets\ since\ the\ last\ save\ \([0-9]+\ to\ [0-9]+\)\ were)\ kept\ as\ (.*)\ \(printing\ sheet\ ([0-9]+)(,\ seed\ [0-9]+)?\)$ ]] ||
    fail "not the report of a full disk: $line"
  [ "${BASH_REMATCH[1]}" = "$target" ] || fail "names ${BASH_REMATCH[1]}, not $target: $line"
  kept=${BASH_REMATCH[3]}
  number=${BASH_REMATCH[4]}
  expect_whole_pdf "$kept"
  pdf_title "$kept" | grep -qE "SHEETS? # ([0-9]+, )*$number\$" ||
    fail "$kept does not end with sheet $number: $(pdf_title "$kept")"
  echo "$kept"
}

# After a failed save of a set's one file: each sheet's last line names where it now is, the
# file or the PDF that kept the sheets since the last save, and between them they hold every
# sheet named (two pages each); the summary counts them all. Prints how many sheets.
expect_lines_say_where() {
  local lines=$1 file=$2 kept=$3 number place sheets
  sheets=$(grep -oE '^sheet [0-9]+' "$lines" | sort -u | wc -l)
  for number in $(grep -oE '^sheet [0-9]+' "$lines" | sort -u | cut -d' ' -f2); do
    place=$(grep -E "^sheet ${number}[ :]" "$lines" | tail -n 1 | sed 's/^[^:]*: //')
    [ "$place" = "$file" ] || [ "$place" = "$kept" ] || fail "sheet $number said to be in $place"
  done
  [ $(($(pdf_pages "$file") + $(pdf_pages "$kept"))) = $((2 * sheets)) ] ||
    fail "$file and $kept have $(pdf_pages "$file") + $(pdf_pages "$kept") pages for $sheets sheets named"
  tail -n 1 "$lines" | grep -qE "^sheets made: [0-9, ]+ \($sheets of 20\); not made: $((20 - sheets)) sheets$" ||
    fail "the summary does not count the $sheets sheets: $(tail -n 1 "$lines")"
  echo "$sheets"
}

case_batch_file() {
  local dir=$root/$run disk=$root/$run/disk
  small_disk "$disk" 16
  # The user's own file of that name: never replaced, so the set goes to class-2.pdf.
  echo "my own notes" >"$disk/class.pdf"
  start_in_background "$dir/work" "$program" sheet whole multiply --digits 3,2 --sheets 20 \
    --seed 5 --printer "pdf:$disk/class.pdf"
  local got
  got=$(background_status "$dir/work")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/work/err")"
  local kept sheets
  kept=$(expect_kept_report "$dir/work/err" "$disk/class-2.pdf")
  [ "$(dirname "$kept")" = "$dir/work" ] || fail "kept in $(dirname "$kept"), not the current folder"
  # The file as it was after the last save it took, whole, and with the sheets kept elsewhere
  # every sheet named and the one that failed; the user's file untouched.
  expect_whole_pdf "$disk/class-2.pdf"
  sheets=$(expect_lines_say_where "$dir/work/lines" "$disk/class-2.pdf" "$kept")
  [ "$sheets" -ge 3 ] || fail "the disk filled too soon to show that earlier sheets stay: $sheets"
  [ "$(cat "$disk/class.pdf")" = "my own notes" ] || fail "the user's class.pdf was changed"
  expect_no_temporaries "$disk"
  expect_no_temporaries "$dir/work"
}

case_batch_folder() {
  local dir=$root/$run disk=$root/$run/disk
  small_disk "$disk" 12
  mkdir -p "$dir/tmp"
  start_in_background "$dir" --in "$disk" env TMPDIR="$dir/tmp" "$program" sheet fraction add \
    --sheets 20 --seed 5 --printer pdf
  local got
  got=$(background_status "$dir")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/err")"
  local lines kept name
  lines=$(cat "$dir/lines")
  [ "$(echo "$lines" | grep -c '^sheet [0-9]')" -ge 2 ] || fail "the disk filled too soon: $lines"
  # Nowhere left in the current folder: the sheet is kept in the temporary folder.
  name=$(sed -n 's/^tabulon: Cannot save \([^ ]*\) .*/\1/p' "$dir/err")
  kept=$(expect_kept_report "$dir/err" "$name")
  [ "$(dirname "$kept")" = "$dir/tmp" ] || fail "kept in $(dirname "$kept"), not $dir/tmp"
  # Every sheet named before is there, whole, and no other.
  local pdf count=0
  for pdf in "$disk"/*.pdf; do
    expect_whole_pdf "$pdf"
    grep -qF ": $(basename "$pdf")" "$dir/lines" || fail "$pdf was written but not named"
    count=$((count + 1))
  done
  # The sheet that failed is named where it was kept, and counted.
  echo "$lines" | grep -qxF "sheet $(basename "$kept" .pdf | cut -d- -f2): $kept" ||
    fail "the kept sheet is not named: $lines"
  [ "$((count + 1))" = "$(echo "$lines" | grep -c '^sheet [0-9]')" ] || fail "$count files for the sheets named: $lines"
  # The last line says in words how far the set got.
  echo "$lines" | tail -n 1 | grep -qE "^sheets made: [0-9, ]+ \($((count + 1)) of 20\); not made: $((19 - count)) sheets$" ||
    fail "no summary of the sheets made: $lines"
  expect_no_temporaries "$disk"
}

case_batch_nowhere() {
  local dir=$root/$run disk=$root/$run/disk
  small_disk "$disk" 12
  start_in_background "$dir" --in "$disk" env TMPDIR="$disk" "$program" sheet fraction add \
    --sheets 20 --seed 5 --printer pdf
  local got
  got=$(background_status "$dir")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/err")"
  [ "$(wc -l <"$dir/err")" = 1 ] || fail "expected one line on stderr: $(cat "$dir/err")"
  grep -qE '^tabulon: Cannot save sheet-[0-9]+\.pdf \(disk full\); the sheet could not be kept anywhere either \(printing sheet [0-9]+(, seed [0-9]+)?\)$' "$dir/err" ||
    fail "not the report of a sheet kept nowhere: $(cat "$dir/err")"
  local pdf count=0
  for pdf in "$disk"/*.pdf; do
    expect_whole_pdf "$pdf"
    count=$((count + 1))
  done
  [ "$count" = "$(sheet_lines "$dir/lines")" ] || fail "$count files for the sheets named: $(cat "$dir/lines")"
  expect_no_temporaries "$disk"
}

case_at_terminal() {
  local dir=$root/$run disk=$root/$run/disk
  small_disk "$disk" 8
  mkdir -p "$dir/tmp"
  echo "my own notes" >"$disk/notes.txt"
  fill_disk "$disk"
  local filler
  filler=$(stat -c %s "$disk/filler")
  start_in_terminal "$run" "$dir" --in "$disk" env TMPDIR="$dir/tmp" LC_ALL= LANG=C.UTF-8 \
    TERM=xterm-256color "$program" --seed 5
  to_printer_prompt
  keys Space
  wait_for "Hit any key to return to system"
  shows "(disk full)" || fail "the error report does not say the disk is full"
  shows "$dir/tmp/sheet-" || fail "the error report does not say where the sheet was kept"
  keys x
  local got
  got=$(terminal_status "$dir")
  [ "$got" = 1 ] || fail "exit status $got, expected 1"
  expect_terminal_restored "$dir"
  local kept
  kept=$(ls "$dir/tmp"/sheet-*.pdf)
  expect_whole_pdf "$kept"
  expect_no_temporaries "$disk"
  ls "$disk"/*.pdf >/dev/null 2>&1 && fail "a PDF appeared on the full disk: $(ls "$disk")"
  [ "$(cat "$disk/notes.txt")" = "my own notes" ] || fail "notes.txt was changed"
  [ "$(stat -c %s "$disk/filler")" = "$filler" ] || fail "the filler was changed"
}

case_file_size_limit() {
  local dir=$root/$run
  mkdir -p "$dir/work"
  # 8 KiB: two or three sheets fit in one file, never twenty.
  start_in_background "$dir/work" sh -c 'ulimit -f 8 && exec "$@"' tabulon "$program" sheet \
    whole multiply --digits 3,2 --sheets 20 --seed 5 --printer "pdf:$dir/work/class.pdf"
  local got
  got=$(background_status "$dir/work")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/work/err")"
  local kept sheets
  kept=$(expect_kept_report "$dir/work/err" "$dir/work/class.pdf")
  expect_whole_pdf "$dir/work/class.pdf"
  sheets=$(expect_lines_say_where "$dir/work/lines" "$dir/work/class.pdf" "$kept")
  expect_no_temporaries "$dir/work"
}

# The one line on stderr of a sheet a raw printer failed on; prints where it was kept.
expect_raw_kept_report() {
  local err=$1 target=$2 line kept
  [ "$(wc -l <"$err")" = 1 ] || fail "expected one line on stderr: $(cat "$err")"
  line=$(cat "$err")
  [[ $line =~ ^tabulon:\ Disk\ full\;\ sheet\ ([0-9]+)\ kept\ as\ (.*)\ \(printing\ to\ (.*),\ seed\ [0-9]+\)$ ]] ||
    fail "not the report of a full disk naming the sheet's seed: $line"
  [ "${BASH_REMATCH[3]}" = "$target" ] || fail "names ${BASH_REMATCH[3]}, not $target: $line"
  kept=${BASH_REMATCH[2]}
  expect_whole_pdf "$kept"
  pdf_title "$kept" | grep -qF "SHEET # ${BASH_REMATCH[1]}" || fail "$kept is not sheet ${BASH_REMATCH[1]}"
  echo "$kept"
}

case_raw_batch_disk() {
  local dir=$root/$run disk=$root/$run/disk
  small_disk "$disk" 16
  mkdir -p "$dir/work"
  start_in_background "$dir/work" "$program" sheet whole multiply --digits 3,2 --sheets 40 \
    --seed 5 --printer "raw:$disk/out.prn"
  local got
  got=$(background_status "$dir/work")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/work/err")"
  local kept
  kept=$(expect_raw_kept_report "$dir/work/err" "$disk/out.prn")
  [ "$(dirname "$kept")" = "$dir/work" ] || fail "kept in $(dirname "$kept"), not the current folder"
  [ "$(sheet_lines "$dir/work/lines")" -ge 2 ] || fail "the disk filled too soon: $(cat "$dir/work/lines")"
  # What reached the printer file before the disk filled stays there.
  [ -s "$disk/out.prn" ] || fail "the printer file lost what it had taken"
}

case_raw_dev_full() {
  local dir=$root/$run
  mkdir -p "$dir/work"
  start_in_background "$dir/work" "$program" sheet whole add --seed 5 --printer raw:/dev/full
  local got
  got=$(background_status "$dir/work")
  [ "$got" = 1 ] || fail "exit status $got, expected 1: $(cat "$dir/work/err")"
  local kept
  kept=$(expect_raw_kept_report "$dir/work/err" /dev/full)
  [ "$(dirname "$kept")" = "$dir/work" ] || fail "kept in $(dirname "$kept"), not the current folder"
}

cd "$root"
run_cases "$@"
echo "disk full: $* passed"
