#!/usr/bin/env bash
# Prints which folder of src/ includes which (one "from to" line a pair), then the folders in
# an order where each comes before everything it includes; fails when the folders include
# each other round in a loop. The host's folders count one by one (host/sdl, host/session,
# ...), and its platform folders (desktop, posix, windows, browser) never include each other.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/src"
# A file's folder, or an included file's: its first path part, or the first two for host/.
folder_of() { sed -E 's#^(host/[a-z_]+|[a-z_]+)/.*#\1#'; }
pairs="$(grep -rE --include=*.h --include=*.cpp '^#include "[a-z_]+/' . |
         sed -E 's#^\./([^:]*):\#include "([^"]*)".*#\1 \2#' |
         while read -r from to; do
           echo "$(folder_of <<<"$from") $(folder_of <<<"$to")"
         done | awk '$1 != $2' | sort -u)"
echo "$pairs"
echo "--"
echo "$pairs" | tsort
platforms='host/(desktop|posix|windows|browser)'
crossing="$(echo "$pairs" | grep -E "^$platforms $platforms\$" || true)"
if [ -n "$crossing" ]; then
  echo "a platform folder of the host includes another:" >&2
  echo "$crossing" >&2
  exit 1
fi
