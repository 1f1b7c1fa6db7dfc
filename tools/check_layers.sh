#!/usr/bin/env bash
# Fails on an #include that points up the layer order of the sources:
#   devices <- worksheet <- families <- lang (the classroom page's languages) <- shell <- the
#   adapters at the edge (paper, queue, platform) <- web (the shell's sheets and their PDFs
#   over HTTP) <- app (joins them all)
# A file may include its own folder and the folders below it. Folders side by side do not
# include each other: the edge adapters, and the families (families/ itself joins them).
#   tools/check_layers.sh [SRC]      SRC: the source folder, the project's src/ by default
# Quoted includes that name no file under SRC (a generated header) are not layers.
set -euo pipefail
src=${1:-"$(dirname "${BASH_SOURCE[0]}")/../src"}
cd "$src"

# Known exceptions, "FILE INCLUDED" each: delete a line once the include is mended.
exceptions='
'

mapfile -t files < <(find . \( -name '*.cpp' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no sources under $src" >&2; exit 2; }
awk -v exceptions="$exceptions" -v me="$0" '
    BEGIN {
      n = split("devices 1 worksheet 2 families 3 lang 4 shell 5 paper 6 queue 6 platform 6 web 7 app 8", f)
      for (i = 1; i < n; i += 2) floor[f[i]] = f[i + 1]
      n = split(exceptions, lines, "\n")
      for (i = 1; i <= n; i++) if (lines[i] != "") excepted[lines[i]] = 0
    }
    function exists(path, line) {
      if ((getline line < path) >= 0) { close(path); return 1 }
      return 0
    }
    # The first folder of a path, and the second for a family.
    function top(path) { sub(/\/.*/, "", path); return path }
    function family(path) {
      if (path !~ /^families\/[^\/]+\//) return ""
      sub(/^families\//, "", path); sub(/\/.*/, "", path); return path
    }
    FNR == 1 { from = top(FILENAME); dir = FILENAME; sub(/\/[^\/]*$/, "", dir) }
    !(from in floor) { next }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      included = $0
      sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      if (!exists(included) && exists(dir "/" included)) included = dir "/" included
      if (!exists(included)) next
      to = top(included)
      if (!(to in floor)) next
      why = ""
      if (floor[to] > floor[from]) why = from " may not include " to ", a layer above it"
      else if (to != from && floor[to] == floor[from])
        why = from " and " to " stand side by side and do not include each other"
      else if (family(FILENAME) != "" && family(included) != "" && family(FILENAME) != family(included))
        why = "family " family(FILENAME) " may not include family " family(included)
      if (why == "") next
      if ((FILENAME " " included) in excepted) { excepted[FILENAME " " included] = 1; next }
      printf "%s:%d: includes %s: %s\n", FILENAME, FNR, included, why
      found++
    }
    END {
      for (e in excepted)
        if (!excepted[e]) printf "note: the exception \"%s\" is no longer needed: delete it from %s\n", e, me
      if (found) { printf "%d include(s) against the layer order\n", found; exit 1 }
      print "layers: every include points down"
    }' "${files[@]}"
