# The time a build of this tree stands for, in seconds since 1970 (SOURCE_DATE_EPOCH, as
# reproducible builds name it): every time stamp the packages hold is this one, so that the same
# tree packs the same bytes whenever it is built. Sourced by windows.sh, web.sh and release.sh.

# source_date_epoch ROOT: prints SOURCE_DATE_EPOCH when the environment has it; else the time
# of the commit a source archive was made from (git archive writes it into
# dist/source-date-epoch, see .gitattributes); else, in a clone, the time of its last commit;
# else, with a line on standard error, the time now.
source_date_epoch() {
  local root="$1" stamp=""
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    stamp="$SOURCE_DATE_EPOCH"
  elif [ -f "$root/dist/source-date-epoch" ] && grep -qx '[0-9]\+' "$root/dist/source-date-epoch"; then
    stamp="$(cat "$root/dist/source-date-epoch")"
  elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
    stamp="$(git -C "$root" log -1 --format=%ct)"
  fi
  if ! [[ "$stamp" =~ ^[0-9]+$ ]]; then
    echo "source_date.sh: $root is neither a clone nor a source archive, and SOURCE_DATE_EPOCH is not set: the packages take the time now" >&2
    stamp="$(date +%s)"
  fi
  echo "$stamp"
}
