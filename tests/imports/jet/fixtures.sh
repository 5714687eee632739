#!/usr/bin/env bash
# Writes the takeover tests' previous-version data into a folder and reads it back with
# mdbtools, as a person would check it: the tables, then each table as CSV.
#   tests/imports/jet/fixtures.sh BUILD_DIR OUT_DIR [CANDIDATES]
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
cmake --build "$build" --target ecrire_jet >/dev/null
exe=$(find "$build" -name ecrire_jet -type f -perm -u+x | head -n 1)
base=$("$exe" "$out" ${3:-})
echo "== $base"
mdb-ver "$base"
mdb-tables -1 "$base"
for t in $(mdb-tables -1 "$base"); do
  echo "== $t"
  mdb-export "$base" "$t" | head -n 6
done
