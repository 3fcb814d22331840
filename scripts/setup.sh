#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with.
# Does nothing when all of them are present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libopencc-dev opencc
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libgif-dev libjpeg62-turbo-dev
  libgtk-3-dev libglib2.0-dev libx11-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libmpv-dev
  libpulse-dev
  libpugixml-dev
  libtag1-dev
  mpv pulseaudio
  ffmpeg mencoder mkvtoolnix x264 dvdauthor
  xvfb xauth libxtst-dev libxfixes-dev libxdamage-dev dbus xdotool openbox
  clang-16 libclang-rt-16-dev
  fonts-dejavu-core fonts-wqy-zenhei fontconfig
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "正在安装缺少的软件包 / installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# GTK's own dialog texts follow the Chinese locale; generated once.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "正在生成 zh_CN.UTF-8 区域设置 / generating the zh_CN.UTF-8 locale"
  # Without it GTK's dialogs keep their English texts; nothing else needs it.
  {
    if [ -f /etc/locale.gen ]; then
      $SUDO sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
      grep -q '^zh_CN\.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
  } || echo "未能生成 zh_CN.UTF-8 区域设置 / could not generate the zh_CN.UTF-8 locale" >&2
fi
