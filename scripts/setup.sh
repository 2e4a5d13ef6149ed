#!/usr/bin/env bash
# Installs the distribution packages that the build, the tests and the demo need.
set -euo pipefail
pkgs=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
      binutils-mingw-w64-i686 wine wine64 xvfb x11-apps imagemagick nlohmann-json3-dev
      googletest libpalm-perl perl wine32:i386)
missing=()
need_i386=""
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ -z "$need_i386" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "error: missing packages: ${missing[*]}" >&2
  echo "error: run as root, or install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 (the i686 build's Wine) is a package of the i386 architecture.
[ -n "$need_i386" ] && dpkg --add-architecture i386
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
