# poll.asm's program and the DOSBox settings it is run with, for the comparisons with DOSBox
# (compare_dosbox.sh) and with js-dos in the browser (web/compare_jsdos.sh). Sourced.

# Assembles poll.asm into the .COM program $1 (nasm).
make_poll_com() { nasm -f bin -o "$1" "$(dirname "${BASH_SOURCE[0]}")/poll.asm"; }

# Prints the settings that make DOSBox run poll.com as the comparisons do: its CPU at $1 cycles
# a millisecond (fixed), no frame skipping, no sound card and no sound at all; then an
# [autoexec] section of the further arguments, a line each.
poll_dosbox_config() {
  cat <<CONF
[render]
frameskip=0
[cpu]
core=normal
cycles=fixed $1
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[autoexec]
CONF
  shift
  printf '%s\n' "$@"
}
