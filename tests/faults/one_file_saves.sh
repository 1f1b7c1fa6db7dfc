#!/usr/bin/env bash
# A one-file set is whole at every save: the program is killed right after each file it names
# (the hold point's rename step), and the file it leaves must read whole, hold every sheet
# named so far, and hold each worksheet's key (beside it in class-keys.pdf with the keys apart).
#   one_file_saves.sh PROGRAM HOLD_POINT CASE...
# Cases: last, together, apart (where the keys go), each in the printer and classroom styles;
# large, a set of 1,000 sheets of 99 problems killed once its file is large.
program=$(realpath "$1")
hold_point=$(realpath "$2")
shift 2
# shellcheck source=fault_lib.sh
. "$(dirname "$0")/fault_lib.sh"
command -v pdfinfo >/dev/null || { echo "poppler-utils is not installed: skipped"; exit 77; }

# "w N" for each worksheet page and "k N" for each key page of a PDF, by the sheet number
# in its heading ("SHEET # 386" on the printer's page, "Sheet 386" on the classroom page),
# sorted and without repeats.
sheet_pages() {
  pdftotext -layout "$1" - | awk '
    BEGIN { RS = "\f" }
    match($0, /(SHEET # *|Sheet )[0-9]+/) {
      number = substr($0, RSTART, RLENGTH); sub(/[^0-9]*/, "", number)
      print (/ANSWER KEY|Answer key/ ? "k" : "w"), number
    }' | sort -u
}

# Runs the set held right after its Nth rename ($2) in folder $1 and kills it there; false
# when the run ended before it named that many files.
killed_after_rename() {
  local dir=$1 n=$2
  shift 2
  # shellcheck disable=SC2046 # the environment words, split as hold_env gives them
  start_in_background "$dir" env $(hold_env "$dir" "rename:$n") "$program" "$@"
  wait_until "the rename or the end" sh -c "[ -s '$dir/held' ] || [ -s '$dir/status' ]"
  if [ -s "$dir/status" ]; then
    release "$dir"
    return 1
  fi
  kill -KILL "$(cat "$dir/pid")"
  background_status "$dir" >/dev/null
}

# Reads as a whole PDF, to qpdf as well when it is installed.
expect_checked_pdf() {
  expect_whole_pdf "$1"
  if command -v qpdf >/dev/null; then
    qpdf --check "$1" >"$1.check" 2>&1 || fail "qpdf finds faults in $1: $(tail -n 3 "$1.check")"
  fi
}

one_file_set() {
  local keys=$1 style=$2 n=1 dir pages named missing
  while :; do
    dir="$root/$keys-$style/$n"
    mkdir -p "$dir/out"
    killed_after_rename "$dir" "$n" sheet whole add --sheets 12 --seed 5 --keys "$keys" \
      --style "$style" --printer "pdf:$dir/out/class.pdf" || break
    # The first rename of a pair with the keys apart is the keys' file alone.
    if [ -e "$dir/out/class.pdf" ]; then
      expect_checked_pdf "$dir/out/class.pdf"
      pages=$(sheet_pages "$dir/out/class.pdf")
      if [ "$keys" = apart ]; then
        expect_checked_pdf "$dir/out/class-keys.pdf"
        pages+=$'\n'$(sheet_pages "$dir/out/class-keys.pdf")
      fi
      # Every worksheet with its key, and every sheet named so far in the file.
      missing=$(comm -23 <(echo "$pages" | sed -n 's/^w //p' | sort) \
        <(echo "$pages" | sed -n 's/^k //p' | sort))
      [ -z "$missing" ] || fail "$keys $style, killed after rename $n: no key for $missing"
      # With the keys apart a save is two renames, the keys' first: between them the sheets'
      # file is the last save's.
      [ "$keys" = apart ] && [ $((n % 2)) = 1 ] && { n=$((n + 1)); continue; }
      named=$(sed -n 's/^sheet \([0-9]*\) .*/\1/p' "$dir/lines" | sort)
      missing=$(comm -23 <(echo "$named") <(echo "$pages" | sed -n 's/^w //p' | sort))
      [ -z "$missing" ] || fail "$keys $style, killed after rename $n: sheets named but not in the file: $missing"
    fi
    n=$((n + 1))
  done
  # Saved at least after sheets 1, 2, 4 and 8 and at the end.
  [ "$n" -gt 5 ] || fail "$keys $style: only $((n - 1)) renames were held"
}

# A set whose file has grown past what is held in memory (the rest waits in an unnamed file
# beside it), killed as soon as the file on disk is over 5 MB.
case_large() {
  local dir=$root/large pages missing
  mkdir -p "$dir/out"
  start_in_background "$dir" "$program" sheet whole multiply --digits 4,4 --count 99 \
    --sheets 1000 --seed 5 --keys last --printer "pdf:$dir/out/class.pdf"
  # Some seconds of work, longer on a busy machine.
  for _ in $(seq 600); do
    [ "$(stat -c %s "$dir/out/class.pdf" 2>/dev/null || echo 0)" -gt 5000000 ] && break
    [ -s "$dir/status" ] && fail "the set ended before its file grew past 5 MB"
    sleep 0.1
  done
  kill -KILL "$(cat "$dir/pid")"
  background_status "$dir" >/dev/null
  expect_checked_pdf "$dir/out/class.pdf"
  [ "$(pdf_pages "$dir/out/class.pdf")" -ge 6000 ] ||
    fail "the large set's file has only $(pdf_pages "$dir/out/class.pdf") pages"
  pages=$(sheet_pages "$dir/out/class.pdf")
  missing=$(comm -23 <(echo "$pages" | sed -n 's/^w //p' | sort) \
    <(echo "$pages" | sed -n 's/^k //p' | sort))
  [ -z "$missing" ] || fail "large set: no key for $missing"
}

case_last() { one_file_set last printer && one_file_set last classroom; }
case_together() { one_file_set together printer && one_file_set together classroom; }
case_apart() { one_file_set apart printer && one_file_set apart classroom; }

run_cases "$@"
