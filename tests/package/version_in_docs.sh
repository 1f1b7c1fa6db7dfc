#!/usr/bin/env bash
# The README and the manual page quote what `tabulon --version` prints, word for word.
#   version_in_docs.sh PROGRAM SOURCE_DIR
set -euo pipefail
exec </dev/null
said=$("$1" --version)
[ -n "$said" ] || { echo "the program printed no version"; exit 1; }
for doc in README.md docs/tabulon.1; do
  grep -qF -- "$said" "$2/$doc" || { echo "$doc does not say: $said"; exit 1; }
done
echo "the README and the manual page say: $said"
