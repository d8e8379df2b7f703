# Installs the Debian packages named as arguments that are not installed yet, through
# apt-get (with sudo when not root). Sourced by play.sh and test.sh.

# Runs a command as root: itself when root already, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get as root, waiting up to ten minutes for the package manager's locks (a daily upgrade,
# another install) rather than failing at once while another process holds them.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# What building and running the game needs: the compiler and CMake, SDL (and Xlib, which the
# host asks what SDL does not say of the window), the console font
# the build turns into the VGA font, and espeak-ng and sox for the spoken score.
HEXAVARION_BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev console-data espeak-ng sox)

# What the tests need besides: GoogleTest, and for the smoke tests of the real window an X
# server without a screen, a way to find the window and move the pointer (xdotool), a
# screenshot (xwd), a way to read it (ImageMagick), python3 to send the close request, a
# small window manager (openbox) and the X utilities that read a window's size (x11-utils);
# zlib to read back the screenshots the game packs; strace to see the kept settings reach
# the disk before they are renamed into place.
HEXAVARION_TEST_PACKAGES=(libgtest-dev xvfb xdotool x11-apps x11-utils imagemagick python3 openbox zlib1g-dev strace)

# What the package checks need besides: dpkg-shlibdeps (for cpack's dependencies), the
# desktop entry's and the metainfo's validators, man to read the man page, and lintian.
HEXAVARION_PACKAGE_CHECK_PACKAGES=(dpkg-dev desktop-file-utils appstream man-db lintian)
