#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with.
# Does nothing when all of them are present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libopencc-dev opencc
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libgif-dev libjpeg62-turbo-dev
  libgtk-3-dev libglib2.0-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libmpv-dev
  libpulse-dev
  libpugixml-dev
  libtag1-dev
  mpv pulseaudio
  ffmpeg mencoder mkvtoolnix x264 dvdauthor
  xvfb xauth libxtst-dev dbus xdotool
  clang-16 libclang-rt-16-dev
  fonts-dejavu-core fonts-wqy-zenhei fontconfig
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "正在安装缺少的软件包 / installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
