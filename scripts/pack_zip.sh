# pack_zip ZIP: packs the files named on standard input, one a line, relative to the current
# folder, into ZIP, in that order, as they are (Info-ZIP's zip, deflated at its best). Made
# to be repeated bit for bit: a zip holds local times, taken here in UTC, and no extra field
# (Info-ZIP's and libarchive's would hold the files' access and change times, and owners);
# the files' times and modes are the caller's to set. Sourced by windows.sh and release.sh.
pack_zip() {
  TZ=UTC zip -X -D -9 -q "$1" -@
}
