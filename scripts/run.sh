#!/usr/bin/env bash
# Installs what is needed, builds, starts the stand-in servers (demo mode: pairing codes are
# approved after a few seconds) and then Zelk Fleet. The stand-in stops when the app exits.
#   ZELK_STANDIN_DATA  where the stand-in keeps its database (default: ~/.local/share/zelk-standin)
#   ZELK_NO_STANDIN=1  start only the app (for an app built against real servers)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ZELK_TARGETS="zelk-fleet zelk-standin" bash scripts/build.sh

app=build/app/zelk-fleet
standin=build/standin/zelk-standin
data=${ZELK_STANDIN_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zelk-standin}

standin_pid=
stop_standin() {
  if [ -n "$standin_pid" ] && kill -0 "$standin_pid" 2>/dev/null; then
    kill "$standin_pid" && wait "$standin_pid" 2>/dev/null || true
  fi
}
trap stop_standin EXIT

if [ "${ZELK_NO_STANDIN:-}" != 1 ]; then
  mkdir -p "$data"
  "$standin" --data "$data" --demo &
  standin_pid=$!
  # Wait until both ports answer (the first start seeds the demo data).
  for _ in $(seq 1 100); do
    if (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null && (exec 3<>/dev/tcp/127.0.0.1/7001) 2>/dev/null; then
      break
    fi
    kill -0 "$standin_pid" 2>/dev/null || { echo "run.sh: the stand-in servers did not start" >&2; exit 1; }
    sleep 0.2
  done
fi

# The app keeps its API key in the desktop's Secret Service. Without one (a bare machine, a
# root shell), it runs in a private session with a keyring that lives as long as this run.
run_app=("$app")
if ! { [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v secret-tool >/dev/null &&
       timeout 5 secret-tool search --all zelk-fleet-probe none >/dev/null 2>&1; }; then
  echo "run.sh: no Secret Service in this session: using a keyring that lasts for this run only" >&2
  run_app=(dbus-run-session -- bash scripts/private-keyring.sh "$app")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display: running on a virtual X display (xvfb-run)" >&2
  run_app=(xvfb-run -a -s "-screen 0 1280x800x24" "${run_app[@]}")
fi
"${run_app[@]}"
