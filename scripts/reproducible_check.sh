#!/usr/bin/env bash
# The release made twice and compared byte for byte, as two packagers would make it: the tree
# as it stands (its changes and new files too, as one commit on top of the last with the last
# one's time) cloned into two folders of different names and lengths, and scripts/release.sh
# run in each, one after the other, with different umasks, time zones and locales. Every file
# of build/dist must be the same in both (the source archive, the .deb, the page's zip, the
# Windows zip and installer, SHA256SUMS). Where one differs, diffoscope says why: its report's
# beginning is printed, the whole of it kept in build/reproducible/. Called by test.sh; the
# SDL builds the release needs come from their cache (scripts/debian_sdl.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
ensure_packages git locales
keep="$root/build/reproducible"
rm -rf "$keep"
mkdir -p "$keep"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
started="$(date +%s)"

# A locale that sorts and names things otherwise than C does, made when the machine lacks it.
other_locale=fr_FR.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then
  as_root localedef -i fr_FR -c -f UTF-8 fr_FR.UTF-8 2>/dev/null || true
fi
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then
  echo "reproducible check: no fr_FR.UTF-8 locale could be made; the second run has C.UTF-8's as the first"
  other_locale=C.UTF-8
fi

# The tree as a commit, without touching the clone's own index or branches.
export GIT_INDEX_FILE="$work/index"
git -C "$root" read-tree HEAD
git -C "$root" add -A
tree="$(git -C "$root" write-tree)"
unset GIT_INDEX_FILE
snapshot="$(git -C "$root" rev-parse HEAD)"
if [ "$tree" != "$(git -C "$root" rev-parse 'HEAD^{tree}')" ]; then
  when="$(git -C "$root" log -1 --format='%ct %z')"
  snapshot="$(GIT_AUTHOR_NAME=check GIT_AUTHOR_EMAIL=check@localhost GIT_AUTHOR_DATE="$when" \
    GIT_COMMITTER_NAME=check GIT_COMMITTER_EMAIL=check@localhost GIT_COMMITTER_DATE="$when" \
    git -C "$root" commit-tree "$tree" -p HEAD -m "The tree as it stands, for the reproducible check")"
fi

first="$work/one"
second="$work/a second folder, with a longer name/hexavarion-rebuilt"
# release_in FOLDER UMASK TZ LOCALE: a clone of the snapshot in FOLDER, released there.
release_in() {
  local folder="$1" log
  log="$keep/$(basename "$folder").log"
  git clone -q --shared --no-checkout "$root" "$folder"
  git -C "$folder" checkout -q --detach "$snapshot"
  if ! (cd "$folder" && umask "$2" && env -u LC_ALL TZ="$3" LANG="$4" bash scripts/release.sh) >"$log" 2>&1; then
    echo "reproducible check: FAILED: the release in $folder failed:"
    tail -n 30 "$log"
    exit 1
  fi
}
release_in "$first" 022 UTC C.UTF-8
release_in "$second" 077 Pacific/Kiritimati "$other_locale"
seconds=$(($(date +%s) - started))

different=()
for file in $( (ls "$first/build/dist"; ls "$second/build/dist") | LC_ALL=C sort -u); do
  cmp -s "$first/build/dist/$file" "$second/build/dist/$file" || different+=("$file")
done
if [ ${#different[@]} -eq 0 ]; then
  echo "reproducible check: ok: two releases in two folders, with umask 022 and 077, TZ UTC and Pacific/Kiritimati, LANG C.UTF-8 and $other_locale, are the same to the byte (${seconds} s):"
  sed 's/^/  /' "$first/build/dist/SHA256SUMS"
  exit 0
fi

echo "reproducible check: FAILED: the two releases differ in: ${different[*]}"
ensure_packages diffoscope-minimal binutils-multiarch unzip xxd xz-utils python3-debian wabt >/dev/null
for file in "${different[@]}"; do
  if [ ! -f "$first/build/dist/$file" ] || [ ! -f "$second/build/dist/$file" ]; then
    echo "  $file is made by one of the two only"
    continue
  fi
  report="$keep/$file.diffoscope.txt"
  (cd "$work" && timeout 900 diffoscope --text "$report" --max-diff-block-lines 40 \
     "${first#"$work"/}/build/dist/$file" "${second#"$work"/}/build/dist/$file" >/dev/null 2>&1) || true
  echo "  $file, diffoscope (the whole report in $report):"
  head -n 80 "$report" | sed 's/^/    /'
done
exit 1
