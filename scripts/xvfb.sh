# shellcheck shell=bash
# Sourced by scripts/run and scripts/screenshots.

# Long-lived children are started through setpriv --pdeathsig TERM, so they
# end with the script however it ends (TERM lets Xvfb remove its socket). An
# absolute path: some children get a PATH without tools.
setpriv=$(command -v setpriv) || {
  echo "$(basename "$0"): setpriv (util-linux) is missing" >&2
  exit 1
}

# proc_stat <pid>: sets proc_state (Z: ended, not reaped yet), proc_ppid and
# proc_start (field 22, the start time) from /proc/<pid>/stat. Bash builtins
# only: a fork would be one more child. The name, in brackets, may hold
# blanks and brackets: the fields that follow come after the last ')'.
proc_stat() {
  local stat f
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r -a f <<<"${stat##*)}"
  proc_state=${f[0]} proc_ppid=${f[1]} proc_start=${f[19]}
}

# child_start <pid>: sets child_start to the start time of this shell's
# child <pid>, empty if it is gone already.
child_start() {
  child_start=""
  if proc_stat "$1" && [ "$proc_ppid" = "$$" ]; then child_start=$proc_start; fi
}

# ours <pid> <start time>: whether <pid> is still this shell's child that
# started then, not a process the number went to once bash reaped it.
ours() {
  [ -n "$2" ] && proc_stat "$1" && [ "$proc_ppid" = "$$" ] && [ "$proc_start" = "$2" ]
}

# end_child <pid> <start time>: TERM to that child if it is still ours, KILL
# if it has not ended 5 s later, then reap it. One that ignores TERM, or is
# wedged before its main loop acts on it, would otherwise hold the script.
end_child() {
  local i
  if ours "$1" "$2"; then
    kill "$1" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
      if ! ours "$1" "$2" || [ "$proc_state" = Z ]; then break; fi
      sleep 0.1
    done
    if ours "$1" "$2" && [ "$proc_state" != Z ]; then
      kill -KILL "$1" 2>/dev/null || true
    fi
  fi
  wait "$1" 2>/dev/null || true
}

# start_xvfb <folder> <screen>: an Xvfb that admits only the holders of a
# fresh cookie, on a display the server picks, so two starts never meet on
# one. <folder> must be private to this user (mktemp -d); the clients'
# authority file goes in it. Sets xvfb_pid, xvfb_start, xvfb_display and
# xvfb_auth; the caller stops the server (end_child) and removes the folder.
# Exits if no server starts.
start_xvfb() {
  local dir=$1 screen=$2 cookie n="" status=0 fd
  cookie=$(mcookie)
  (umask 077 && : >"$dir/server" && : >"$dir/Xauthority")
  # Through stdin: a command line is seen by every user. The server takes
  # each cookie in its file whatever display it names; clients look theirs up
  # by display, known only once the server has one.
  echo "add :0 . $cookie" | xauth -q -f "$dir/server" source -
  # The number comes through a pipe made before the fork, so nothing waits
  # for a reader: if this script is killed before setpriv has set the death
  # signal, the server ends on writing to a pipe no one reads. -noreset: the
  # server would otherwise reset when its last client leaves, and drop a
  # client that connects just then. Fds 8 and 9 are the callers' locks,
  # theirs alone.
  exec {fd}< <(exec "$setpriv" --pdeathsig TERM -- \
    Xvfb -displayfd 1 -auth "$dir/server" -nolisten tcp -noreset \
    -screen 0 "$screen" </dev/null 2>"$dir/xvfb.log" 8>&- 9>&-)
  # This shell's child, the server itself once setpriv has run.
  xvfb_pid=$!
  child_start "$xvfb_pid"
  xvfb_start=$child_start
  read -r -t 30 n <&"$fd" || status=$?
  exec {fd}<&-
  if [ -z "$n" ]; then
    # Also when it closed the pipe without a number: it may not have ended.
    end_child "$xvfb_pid" "$xvfb_start"
    if [ "$status" -gt 128 ]; then
      echo "$(basename "$0"): Xvfb did not report its display within 30 s:" >&2
    else
      echo "$(basename "$0"): Xvfb did not start:" >&2
    fi
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  xvfb_display=":$n"
  xvfb_auth="$dir/Xauthority"
  echo "add $xvfb_display . $cookie" | xauth -q -f "$xvfb_auth" source -
}

# need_xvfb: exits unless start_xvfb's server still runs. It holds its
# display's sockets until it ends (with -displayfd it makes no lock file);
# one that ended leaves the number to whoever starts a server next.
need_xvfb() {
  if ours "$xvfb_pid" "$xvfb_start" && [ "$proc_state" != Z ]; then return; fi
  echo "$(basename "$0"): the Xvfb of $xvfb_display has ended; not starting the program on a display that may be another's:" >&2
  cat "$(dirname "$xvfb_auth")/xvfb.log" >&2
  exit 1
}
