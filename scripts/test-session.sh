#!/usr/bin/env bash
# Runs a command the way the tests expect the desktop to be: inside the current (private)
# session bus, with a throw-away gnome-keyring unlocked as the Secret Service and an Xvfb
# display. Start it under dbus-run-session so nothing touches the user's own keyring:
#   dbus-run-session -- scripts/test-session.sh ctest ...
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "test-session.sh: run me under dbus-run-session" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The keyring lives in the scratch folder and dies with it; its password protects nothing.
echo -n "zelk-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
