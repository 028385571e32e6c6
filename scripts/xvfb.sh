# shellcheck shell=bash
# Sourced by scripts/run and scripts/screenshots.
#
# start_xvfb <folder> <screen>: an Xvfb that admits only the holders of a
# fresh cookie, on a display the server picks, so two starts never meet on
# one. <folder> must be private to this user (mktemp -d); the clients'
# authority file goes in it. Sets xvfb_pid, xvfb_display and xvfb_auth; the
# caller stops the server and removes the folder. Exits if no server starts.
start_xvfb() {
  local dir=$1 screen=$2 cookie n=""
  cookie=$(mcookie)
  (umask 077 && : >"$dir/server" && : >"$dir/Xauthority")
  # Through stdin: a command line is seen by every user. The server takes
  # each cookie in its file whatever display it names; clients look theirs up
  # by display, known only once the server has one.
  echo "add :0 . $cookie" | xauth -q -f "$dir/server" source -
  mkfifo "$dir/displayfd"
  # -noreset: the server would otherwise reset when its last client leaves,
  # and drop a client that connects just then.
  Xvfb -displayfd 3 -auth "$dir/server" -nolisten tcp -noreset \
    -screen 0 "$screen" 3>"$dir/displayfd" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  read -r n <"$dir/displayfd" || true
  if [ -z "$n" ]; then
    wait "$xvfb_pid" 2>/dev/null || true
    echo "$(basename "$0"): Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  xvfb_display=":$n"
  xvfb_auth="$dir/Xauthority"
  echo "add $xvfb_display . $cookie" | xauth -q -f "$xvfb_auth" source -
}
