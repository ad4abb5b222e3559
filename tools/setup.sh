#!/bin/sh
# Installs every Debian package that building, testing and running the game need.
# Idempotent: asks apt only when something is missing. Works as root, or through sudo.
# Packages given as arguments are installed beside them (the web set-up's, say).
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config clang-format clang clang-tidy libclang-rt-dev
  libsdl2-dev libgles-dev libegl-dev libglm-dev
  libbullet-dev librecast-dev libopenal-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libsqlite3-dev libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 openssl python3 python3-matplotlib xdg-utils locales
$*"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  echo "setup: installing$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

# A locale with a decimal comma, so the tests can show that numbers are written the same
# whatever the player's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not make the de_DE.UTF-8 locale"
fi

# The preference cipher's key is a build setting kept out of the tree: make one for a
# fresh checkout unless the caller gives one.
here="$(cd "$(dirname "$0")/.." && pwd)"
keyfile="$here/config/cipher.key"
if [ ! -s "$keyfile" ]; then
  mkdir -p "$here/config"
  if [ -n "${MINE_CIPHER_KEY:-}" ]; then
    printf '%s' "$MINE_CIPHER_KEY" > "$keyfile"
  else
    openssl rand -hex 16 | tr -d '\n' > "$keyfile"
  fi
  chmod 600 "$keyfile"
fi
