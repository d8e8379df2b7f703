#!/usr/bin/env bash
# Makes a release: every file of this version into build/dist/, with their checksums, and
# prints the release's notes (its section of NEWS.md) and SHA256SUMS.
#
#   bash scripts/release.sh
#
#   hexavarion-VERSION.tar.xz             the source archive (git archive of the last commit)
#   hexavarion_VERSION-1_amd64.deb        the Debian package (the deb preset, cpack)
#   hexavarion-VERSION-win64.zip          Windows: the zip and the installer (windows.sh)
#   hexavarion-VERSION-win64-setup.exe
#   hexavarion-VERSION-web.zip            the page, a folder for any static web host (web.sh)
#   SHA256SUMS                            for sha256sum -c
#
# In a clone, the tree must hold no change that is not committed: the release is the last
# commit's. Its source archive is made first, and everything else is built from that archive
# alone, unpacked in build/release-work (no git there), so every release shows that the
# archive builds. In a tree unpacked from a source archive (no git), the same files but the
# archive itself are built from a copy of the tree.
#
# The same commit gives the same bytes, whoever builds it, wherever, whenever: every time the
# packages hold is the commit's (SOURCE_DATE_EPOCH), the builders' folders stay out of the
# programs, the files are packed in the order of their names with fixed modes and owners.
# One thing the command sets for the tools it runs: umask 022, as CPack makes the package's
# folders with the umask's modes and keeps them. docs/release.md tells more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
source "$root/scripts/source_date.sh"
source "$root/scripts/pack_zip.sh"
umask 022
started="$(date +%s)"
# made WHAT: one line of progress, with the seconds since the start.
made() { echo "release.sh: $1 ($(($(date +%s) - started)) s)"; }

# The version is the project's, in CMakeLists.txt; the notes must have caught up with it.
version="$(sed -n 's/^project(hexavarion VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "release.sh: no version in the project() line of CMakeLists.txt" >&2; exit 1; }
notes="$(awk -v v="$version" '$0 ~ "^## " v "( |$)" {on = 1; next} /^## / {on = 0} on' "$root/NEWS.md")"
problems=""
[ -n "$(tr -d ' \n' <<<"$notes")" ] || problems+=" NEWS.md has no section '## $version';"
grep -q "<release version=\"$version\"" "$root/dist/org.hexavarion.Hexavarion.metainfo.xml" ||
  problems+=" the metainfo has no <release version=\"$version\">;"
head -n 1 "$root/dist/changelog.Debian" | grep -q "^hexavarion ($version-" ||
  problems+=" dist/changelog.Debian does not begin with $version;"
[ -z "$problems" ] || { echo "release.sh: version $version:$problems" >&2; exit 1; }

ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${HEXAVARION_PACKAGE_CHECK_PACKAGES[@]}" git xz-utils zip
epoch="$(source_date_epoch "$root")"
export SOURCE_DATE_EPOCH="$epoch"
name="hexavarion-$version"
dist="$root/build/dist"
work="$root/build/release-work"
tree="$work/$name"
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"

if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
  if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: the tree has changes that are not committed; a release is made of a commit:" >&2
    git -C "$root" status --short --untracked-files=no >&2
    exit 1
  fi
  # git archive writes every file with the commit's time, owner 0, in the order of the tree,
  # and fills in dist/source-date-epoch (.gitattributes); xz on one thread, so that the
  # blocks do not depend on the builder's cores.
  git -C "$root" archive --format=tar --prefix="$name/" HEAD | xz -9 -T1 > "$dist/$name.tar.xz"
  tar -xJf "$dist/$name.tar.xz" -C "$work"
  made "$name.tar.xz, from commit $(git -C "$root" rev-parse --short HEAD) of $(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC')"
else
  echo "release.sh: not a clone: everything but the source archive, from a copy of this tree"
  mkdir -p "$tree"
  (cd "$root" && tar --exclude=./build -cf - .) | tar -xf - -C "$tree"
fi

jobs="${HEXAVARION_JOBS:-$(nproc)}"
# The Debian package, as the deb preset makes it.
(cd "$tree" && cmake --preset deb >/dev/null && cmake --build --preset deb -j "$jobs" >/dev/null &&
   cd build/deb && cpack -G DEB >/dev/null)
cp "$tree"/build/deb/hexavarion_*.deb "$dist/"
made "$(basename "$tree"/build/deb/hexavarion_*.deb)"

# The page, a folder of the site's files in a zip.
HEXAVARION_JOBS="$jobs" HEXAVARION_NATIVE_BUILD="$tree/build/deb" bash "$tree/scripts/web.sh" build >/dev/null
site="$work/site/$name-web"
mkdir -p "$(dirname "$site")"
cp -r "$tree/build/web" "$site"
chmod -R u=rwX,go=rX "$site"
find "$site" -exec touch -h -d "@$epoch" {} +
(cd "$work/site" && find "$name-web" -type f | LC_ALL=C sort | pack_zip "$dist/$name-web.zip")
made "$name-web.zip"

# Windows: the zip and the installer.
HEXAVARION_JOBS="$jobs" HEXAVARION_NATIVE_BUILD="$tree/build/deb" bash "$tree/scripts/windows.sh" | tail -n 2 | while read -r file; do cp "$file" "$dist/"; done
made "$name-win64.zip and $name-win64-setup.exe"

(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort | xargs -d '\n' sha256sum > SHA256SUMS)
echo
echo "Hexavarion $version: what it brings (NEWS.md)"
echo "$notes"
echo
echo "In $dist ($(($(date +%s) - started)) s), SHA256SUMS:"
cat "$dist/SHA256SUMS"
