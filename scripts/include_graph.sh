#!/usr/bin/env bash
# Prints which folder of src/ includes which (one "from to" line a pair), then the folders in
# an order where each comes before everything it includes; fails when the folders include
# each other round in a loop.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/src"
pairs="$(grep -rE --include=*.h --include=*.cpp '^#include "[a-z_]+/' . |
         sed -E 's#^\./([a-z_]+)/[^:]*:\#include "([a-z_]+)/.*#\1 \2#' |
         awk '$1 != $2' | sort -u)"
echo "$pairs"
echo "--"
echo "$pairs" | tsort
