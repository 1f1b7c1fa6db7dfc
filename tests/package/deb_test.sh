#!/usr/bin/env bash
# Builds the Debian package from a finished build, has Debian's checker (lintian) find no
# error in it, unpacks it into a temporary root and runs the program from there: its
# version, a batch sheet that must carry the sample site line installed beside it, and the
# web server started as the package's service unit starts it (its ExecStart, an
# unprivileged user, no new privileges, no environment but the unit's), its page fetched
# and its stop on SIGTERM. The package must ask for runtime libraries only.
set -euo pipefail
exec </dev/null
build=$1
work=$(mktemp -d)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libncursesw6 libhpdf libcups2; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not ask for $lib" >&2; exit 1; }
done
if grep -q -- '-dev' <<<"$depends"; then echo "the package asks for a -dev package" >&2; exit 1; fi
# Debian's own checker: no error (its warnings and notes are printed for the reader).
command -v lintian >/dev/null || { echo "lintian is not installed (tools/setup --test)" >&2; exit 1; }
checked=0
said=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || checked=$?
grep -v 'running with root privileges' <<<"$said" || true
[ "$checked" -eq 0 ] || { echo "lintian finds errors in the package" >&2; exit 1; }
dpkg-deb -x "$deb" "$work/root"
[ -f "$work/root/usr/share/man/man1/tabulon.1.gz" ] || { echo "no manual page" >&2; exit 1; }
"$work/root/usr/bin/tabulon" --version | grep -q '^tabulon '
mkdir "$work/run" && cd "$work/run"
"$work/root/usr/bin/tabulon" sheet whole add --seed 1 --printer raw:sheet.prn >/dev/null
grep -q "Springfield Elementary School" sheet.prn
grep -q "ANSWER KEY - WHOLE NUMBER ADDITION" sheet.prn

# The service unit: installed, not enabled by the package (no maintainer script links it).
unit="$work/root/usr/lib/systemd/system/tabulon.service"
[ -f "$unit" ] || { echo "no tabulon.service in the package" >&2; exit 1; }
for line in DynamicUser=yes NoNewPrivileges=yes ProtectSystem=strict ProtectHome=yes PrivateTmp=yes; do
  grep -qx "$line" "$unit" || { echo "tabulon.service lacks $line" >&2; exit 1; }
done
if dpkg-deb -e "$deb" "$work/control" && grep -qs systemctl "$work"/control/post*; then
  echo "the package enables the service" >&2
  exit 1
fi
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ "$(wc -l <<<"$exec_start")" -eq 1 ] || { echo "not one ExecStart" >&2; exit 1; }
# The unit's command with the unpacked root in place of /, the options as an environment
# file gives them, split at blanks as systemd splits an unbraced $VARIABLE.
TABULON_SERVE_OPTIONS="--listen 127.0.0.1:0 --allow-host sheets.school.example"
read -ra command <<<"${exec_start//\/usr\/bin\/tabulon/$work/root/usr/bin/tabulon}"
words=()
for word in "${command[@]}"; do
  if [ "$word" = '$TABULON_SERVE_OPTIONS' ]; then
    read -ra options <<<"$TABULON_SERVE_OPTIONS"
    words+=("${options[@]}")
  else
    words+=("$word")
  fi
done
chmod 755 "$work"
mkfifo "$work/said"
(cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs \
  env -i PATH=/usr/bin:/bin "${words[@]}" >"$work/said" 2>"$work/log") &
server=$!
read -r -t 10 said <"$work/said" || { cat "$work/log" >&2; echo "the server said nothing" >&2; exit 1; }
address=$(sed -n 's|^Tabulon is at \(http://127\.0\.0\.1:[0-9]*/\)$|\1|p' <<<"$said")
[ -n "$address" ] || { echo "the server said: $said" >&2; exit 1; }
curl -sf --max-time 5 "$address" | grep -q 'Springfield Elementary School' ||
  { cat "$work/log" >&2; echo "no page from $address" >&2; exit 1; }
curl -sf --max-time 5 -H 'Host: sheets.school.example' -o "$work/sheet.pdf" \
  "${address}sheet.pdf?kind=whole&operation=add&seed=1"
head -c 5 "$work/sheet.pdf" | grep -q '%PDF-' || { echo "no sheet from $address" >&2; exit 1; }
kill -TERM "$server"
status=0
timeout 5 tail --pid="$server" -f /dev/null || { echo "the server did not stop on SIGTERM" >&2; exit 1; }
wait "$server" || status=$?
server=""
# 128 + SIGTERM, as every stop signal ends the program.
[ "$status" -eq 143 ] || { echo "the server ended with status $status" >&2; exit 1; }
echo "package test passed"
