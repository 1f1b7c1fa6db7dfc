#!/usr/bin/env bash
# The layer check over a small tree that breaks each of its rules once (an include up a
# layer, two edge adapters, two families) beside includes it must let through (down a
# layer, within a folder, a family at its own root, app over all, a header of no layer):
# it names exactly the three in expected.txt and fails.
#   check_layers_test.sh CHECK
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
status=0
said=$("$1" "$here/fixture/src") || status=$?
[ "$status" -eq 1 ] || { echo "the check ended with status $status, not 1:"; echo "$said"; exit 1; }
if ! diff <(grep -v '^note: ' <<<"$said" | grep -v 'against the layer order$') "$here/expected.txt"; then
  echo "the check named other includes than expected.txt (< said, > expected)"
  exit 1
fi
grep -qx '3 include(s) against the layer order' <<<"$said" || { echo "no count: $said"; exit 1; }
echo "the layer check names every include against the order and no other"
