# Sourced by the scripts that drive the real editor on a display of their own (Xvfb) with xdotool,
# after `set -euo pipefail`. Gives:
#   $work             a temporary folder, removed at exit
#   pids              the editors' process ids: killed at exit (Xvfb is ended too)
#   fail MESSAGE      prints the message and the editors' logs ($work/editor*.log), runs the
#                     script's own on_fail when it has one, and stops the script
#   wait_for S CMD... true once CMD succeeds, false after S seconds
#   xdo ARGS...       xdotool, never waiting longer than 20 seconds
#   window TITLE      the visible window titled exactly TITLE (waited for at most 60 seconds)
#   window_of PID     the visible main window of process PID (likewise)
#   keys_to WIN KEYS  keys to window WIN, raised and given the focus first (no window manager)
#   start_display     starts Xvfb and points DISPLAY, the Qt platform and the leak checker's
#                     suppressions at it
#   start_editor ARGS starts $app/wirebook with ARGS, its output in $work/editorN.log (N counts
#                     the starts); $editor is its process id
for _tool in Xvfb xdotool; do
    command -v "$_tool" >/dev/null || { echo "$_tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
_xvfb=""
_cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    # Xvfb ends on TERM and removes its socket and lock file.
    [ -z "$_xvfb" ] || kill "$_xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap _cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if declare -F on_fail >/dev/null; then on_fail || true; fi
    for log in "$work"/editor*.log; do [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2; done
    exit 1
}
wait_for() {
    local end=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}
xdo() { timeout 20 xdotool "$@"; }
window() { { timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" || true; } | head -n 1; }
window_of() {
    { timeout 60 xdotool search --sync --all --onlyvisible --pid "$1" --name '^Wirebook$' || true; } |
        head -n 1
}
keys_to() {
    local win=$1; shift
    xdo windowraise "$win"
    xdo windowfocus --sync "$win"
    xdo key --clearmodifiers "$@"
}
# Xvfb picks a free display number and writes it once it is ready.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    _xvfb=$!
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    # A sanitizer build checks the editor's normal end too (with the project's suppressions).
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp}"
    unset WAYLAND_DISPLAY
}
_run=0
start_editor() {
    _run=$((_run + 1))
    "$app/wirebook" "$@" </dev/null >"$work/editor$_run.log" 2>&1 &
    editor=$!
    pids+=("$editor")
}
