#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a temporary root and
# runs the program from there: its version, and a batch sheet that must carry the sample
# site line installed beside it. The package must ask for runtime libraries only.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libncursesw6 libhpdf libcups2; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not ask for $lib" >&2; exit 1; }
done
if grep -q -- '-dev' <<<"$depends"; then echo "the package asks for a -dev package" >&2; exit 1; fi
dpkg-deb -x "$deb" "$work/root"
[ -f "$work/root/usr/share/man/man1/tabulon.1" ] || { echo "no manual page" >&2; exit 1; }
"$work/root/usr/bin/tabulon" --version | grep -q '^tabulon '
mkdir "$work/run" && cd "$work/run"
"$work/root/usr/bin/tabulon" sheet whole add --seed 1 --printer raw:sheet.prn >/dev/null
grep -q "Springfield Elementary School" sheet.prn
grep -q "ANSWER KEY - WHOLE NUMBER ADDITION" sheet.prn
echo "package test passed"
