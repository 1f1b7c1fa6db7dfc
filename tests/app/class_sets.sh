#!/usr/bin/env bash
# Class sets from the real program, read back with poppler: where the keys go (--keys), a
# fresh sheet of paper for every part (--duplex), and the classroom page (--style) beside
# the printer's page.
#   class_sets.sh PROGRAM [PRIVATE_CUPSD]
# With PRIVATE_CUPSD (tests/queue/private_cupsd.sh) a class set also goes to a private queue.
set -uo pipefail
program=$(realpath "$1")
private_cupsd=${2:+$(realpath "$2")}
command -v pdftotext >/dev/null || { echo "poppler-utils is not installed: skipped"; exit 0; }
work=$(mktemp -d)
cups=""
cleanup() {
  [ -z "$cups" ] || "$private_cupsd" stop "$cups"
  rm -rf "$work" "$cups"
}
trap cleanup EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# What each page is: W or K (the first page of a worksheet or of a key), w or k (a later
# page of one), - (a blank page), for the printer's page and the classroom page alike.
kinds_of() {
  local file=$1 page text kind
  for page in $(seq "$(pages "$file")"); do
    text=$(pdftotext -raw -f "$page" -l "$page" "$file" -)
    if [ -z "$(echo "$text" | tr -d ' \n\f')" ]; then
      kind=-
    elif echo "$text" | grep -qi 'answer key'; then
      kind=k
    else
      kind=w
    fi
    if echo "$text" | grep -qE 'SHEET # +[0-9]+ - 1$|^Answer key|^Springfield'; then
      kind=${kind^^}
    fi
    printf %s "$kind"
  done
  echo
}
set_of() { "$program" sheet whole multiply --sheets 30 --seed 1 "$@" >/dev/null; }

# The default for a set: 30 worksheets, then 30 keys in the same order.
set_of --printer pdf:class.pdf
order=$(pdftotext -raw class.pdf - | tr -d '\f' | grep -oE '^(MATH WORKSHEET|ANSWER KEY)' | uniq -c |
  awk '{ print $1 }' | tr '\n' ' ')
[ "$order" = "30 30 " ] || fail "default set: worksheets and keys come as $order"
worksheet_sheets=$(pdftotext -raw class.pdf - | sed -n 's/^SHEET # *\([0-9]*\) - 1$/\1/p' |
  head -30 | tr '\n' ' ')
key_sheets=$(pdftotext -raw class.pdf - | sed -n 's/^SHEET # *\([0-9]*\) - 1$/\1/p' |
  tail -30 | tr '\n' ' ')
[ "$worksheet_sheets" = "$key_sheets" ] || fail "keys not in the worksheets' order"

# Apart: the keys in their own file, the same pages in all.
set_of --printer pdf:apart.pdf --keys apart
[ -f apart-keys.pdf ] || fail "no apart-keys.pdf"
[ "$(pdftotext -raw apart.pdf - | tr -d '\f' | grep -c '^ANSWER KEY')" = 0 ] || fail "a key in apart.pdf"
[ "$(pdftotext -raw apart-keys.pdf - | tr -d '\f' | grep -c '^ANSWER KEY')" = 30 ] || fail "not 30 keys"
[ $(($(pages apart.pdf) + $(pages apart-keys.pdf))) = "$(pages class.pdf)" ] ||
  fail "apart has other pages than last"

# Together: each key after its worksheet, the file a one-sheet run makes of the same seed
# for a set of one.
set_of --printer pdf:together.pdf --keys together
order=$(pdftotext -raw together.pdf - | tr -d '\f' | grep -oE '^(MATH WORKSHEET|ANSWER KEY)' | uniq -c |
  awk '{ print $1 }' | sort -u | tr '\n' ' ')
[ "$order" = "1 " ] || fail "together does not alternate"
mkdir one && (cd one && "$program" sheet whole multiply --seed 1 --printer pdf:one.pdf --keys together >/dev/null &&
  "$program" sheet whole multiply --seed 1 --printer pdf:plain.pdf >/dev/null)
cmp -s one/one.pdf one/plain.pdf || fail "--keys together changed the bytes"

# Both sides: every worksheet and every key starts on an odd page, after a blank one when
# the part before has an odd count; with the printer's page and the classroom page.
for style in printer classroom; do
  for keys in last apart; do
    rm -f duplex*.pdf
    "$program" sheet fraction divide --sheets 3 --seed 4 --count 39 --style "$style" \
      --keys "$keys" --duplex --printer pdf:duplex.pdf >/dev/null
    for file in duplex*.pdf; do
      kinds=$(kinds_of "$file")
      [ $(($(pages "$file") % 2)) = 0 ] || fail "$style $keys $file: an odd page count"
      for at in $(echo "$kinds" | grep -obE '[WK]' | cut -d: -f1); do
        [ $((at % 2)) = 0 ] || fail "$style $keys $file: a part starts on page $((at + 1)): $kinds"
      done
      case "$keys:$file" in
        last:*) echo "$kinds" | grep -qE '^([Ww-]+)([Kk-]+)$' || fail "$style last: $kinds" ;;
        apart:duplex.pdf) echo "$kinds" | grep -qE '^[Ww-]+$' || fail "$style apart: $kinds" ;;
        apart:duplex-keys.pdf) echo "$kinds" | grep -qE '^[Kk-]+$' || fail "$style keys: $kinds" ;;
      esac
      parts=3
      [ "$keys" = last ] && parts=6
      [ "$(echo "$kinds" | tr -cd 'WK' | wc -c)" = "$parts" ] ||
        fail "$style $keys $file: parts $kinds"
    done
  done
done

# The classroom page of a fraction division: the division sign between drawn bars, and a
# key in lowest terms (a whole-number answer as the whole number); it names its style. The
# printer's page is the one made without --style.
"$program" sheet fraction divide --seed 3 --style classroom --printer pdf:classroom.pdf >lines
grep -qF "(seed 3, classroom style): classroom.pdf" lines || fail "the line does not name the style: $(cat lines)"
pdfinfo classroom.pdf | grep -qE '^Keywords: +seed 3, classroom style, language en$' || fail "the keywords do not name the style"
[ "$(pdftotext -raw -f 1 -l 1 classroom.pdf - | grep -c '^÷$')" = 12 ] || fail "not 12 division signs"
pdftotext -raw -f 2 -l 2 classroom.pdf - | awk '
  function gcd(a, b) { while (b) { t = b; b = a % b; a = t } return a }
  function answer() { if (n == 1) answers++; if (n == 2) { answers++; if (gcd(v[1], v[2]) != 1) bad++ } }
  /^[0-9]+\.$/ { answer(); n = 0; next }
  /^[0-9]+\. [0-9]+$/ { answer(); n = 1; v[1] = $2; next }
  /^[0-9]+$/ { v[++n] = $1 }
  END { answer(); exit !(answers == 12 && bad == 0) }' || fail "the key is not 12 fractions in lowest terms"
# Large numerals take more pages for the same problems.
"$program" sheet whole add --seed 3 --count 99 --style classroom --printer pdf:normal.pdf >/dev/null
"$program" sheet whole add --seed 3 --count 99 --style classroom --large --printer pdf:large.pdf >lines
grep -qF "(seed 3, classroom style, large): large.pdf" lines || fail "the line does not name large: $(cat lines)"
[ "$(pages large.pdf)" -gt "$(pages normal.pdf)" ] || fail "--large takes no more pages"
"$program" sheet fraction divide --seed 3 --printer pdf:printer.pdf >/dev/null
"$program" sheet fraction divide --seed 3 --style printer --printer pdf:printer-style.pdf >/dev/null
cmp -s printer.pdf printer-style.pdf || fail "--style printer is not the printer's page"

# A queue: each worksheet a job as it is made, then one job of all the keys, every job asking
# for two-sided printing; the scheduler keeps what each job asked for.
if [ -n "$private_cupsd" ] && command -v ipptool >/dev/null && [ -x /usr/sbin/cupsd ]; then
  # A short folder: the scheduler's socket path must stay under 107 bytes.
  cups=$(mktemp -d /tmp/tabulon-cups-XXXXXX)
  if "$private_cupsd" start "$cups" $$; then
    CUPS_SERVER=$cups/cups.sock "$program" sheet whole add --sheets 2 --seed 5 --printer lp:paper \
      --duplex --style classroom >lines || fail "the queued set failed"
    cat >jobs.test <<'TEST'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-name,sides
  DISPLAY job-name
  DISPLAY sides
}
TEST
    socket=$(printf %s "$cups/cups.sock" | sed 's|/|%2F|g')
    jobs=$(ipptool -tv "ipp://$socket/printers/paper" jobs.test |
      sed -n 's/^ *\(job-name\|sides\) ([a-zA-Z]*) = //p' | paste -sd'|')
    first=$(sed -n '1s/^sheet \([0-9]*\) .*/\1/p' lines)
    second=$(sed -n '2s/^sheet \([0-9]*\) .*/\1/p' lines)
    expected="MATH WORKSHEET - WHOLE NUMBER ADDITION - sheet $first|two-sided-long-edge"
    expected+="|MATH WORKSHEET - WHOLE NUMBER ADDITION - sheet $second|two-sided-long-edge"
    expected+="|ANSWER KEYS - sheets $first, $second|two-sided-long-edge"
    [ "$jobs" = "$expected" ] || fail "the queue's jobs: $jobs"
    # The file device keeps the last document: both classroom keys, each on its own sheet.
    for _ in $(seq 100); do
      [ "$(pdftotext -raw "$cups/out/paper.pdf" - 2>/dev/null | grep -c '^Answer key')" = 2 ] && break
      sleep 0.1
    done
    [ "$(pdftotext -raw "$cups/out/paper.pdf" - | tr -d '\f' | grep -c '^Answer key')" = 2 ] ||
      fail "the keys' job is not both classroom keys"
    [ "$(pages "$cups/out/paper.pdf")" = 4 ] || fail "the keys' job has $(pages "$cups/out/paper.pdf") pages"
  else
    fail "the private scheduler did not start"
  fi
fi

[ "$failures" = 0 ] || exit 1
echo "class sets passed"
