#!/usr/bin/env bash
# Installs everything Zelk Fleet needs to build, run and test on Debian bookworm.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-httpserver-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtquick-shapes qml6-module-qttest
  qml6-module-qtqml-models qml6-module-qtqml
  libqt6sql6-sqlite libqt6svg6 qt6-svg-dev
  qt6-translations-l10n
  qcoro-qt6-dev qtkeychain-qt6-dev libsecret-1-0 libsimdjson-dev zlib1g-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  dbus dbus-x11 gnome-keyring libsecret-tools
  qrencode zbar-tools
  libxlsxwriter-dev python3-openpyxl  # the spreadsheet export; its tests read the workbooks back
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
