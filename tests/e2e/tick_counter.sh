#!/usr/bin/env bash
# The counter ticking in the real editor with Live Mode on, as a user would: Start Ticking
# (Shift+F6) at the fastest rate, and while the clock ticks on its thread the Run menu opens and
# closes; Stop (Shift+F6 again) stops it at once. The editor's own processor time tells whether
# the clock ran (more than a third of a core while ticking) and stopped (next to nothing after).
# Runs on a display of its own (Xvfb), driven by xdotool; every wait is bounded.
#
#   tick_counter.sh BIN_DIR     (the folder of wirebook, Lib/ and Projects/)
set -euo pipefail
shopt -s inherit_errexit
bin=${1:?usage: tick_counter.sh BIN_DIR}
source "$(dirname "$0")/../support_ui/xsession.sh"
# With WB_E2E_SHOTS set to a folder, screenshots of the steps go there (needs ImageMagick's import;
# for looking at a run, not for the test).
shot() { [ -z "${WB_E2E_SHOTS:-}" ] || import -window root "$WB_E2E_SHOTS/$1.png" || true; }
on_fail() { shot failed; }
# Processor time the editor has used, in clock ticks (user + system, all its threads).
cpu() { awk '{ print $14 + $15 }' "/proc/$editor/stat"; }
hz=$(getconf CLK_TCK)
# Processor time over one second, in hundredths of a core.
load() {
    local a b
    a=$(cpu)
    sleep 1
    b=$(cpu)
    echo $(((b - a) * 100 / hz))
}
popups() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }

start_display
app="$work/app"
mkdir -p "$app"
cp "$bin/wirebook" "$app/"
cp -r "$bin/Lib" "$app/"
printf '[Size]\r\nWidth=1200\r\nHeight=850\r\n[Position]\r\nX=0\r\nY=0\r\n[View]\r\nHighlightingLink=1\r\nIOLabel=1\r\nCompLabel=0\r\nMarkerValues=1\r\n[Autosave]\r\nInterval=0\r\n[Run]\r\nLive=1\r\n' \
    >"$app/Params.ini"
cp "$bin/Projects/Counter4.wbk" "$work/Counter4.wbk"
start_editor "$work/Counter4.wbk"
main=$(window Wirebook)
[ -n "$main" ] || fail "the editor's window did not appear"
sleep 2 # the library and the document are read
keys_to "$main" Home
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
# Cleared first: a double click on Clr (the arrow pokes it to 1, Live Mode runs), one Tick (F6),
# and Clr back to 0; from here Q counts the ticks the status bar reports, modulo 16.
clr() { xdo mousemove --sync $((X + 311)) $((Y + 744)) click --repeat 2 --delay 80 1; sleep 0.5; }
clr
keys_to "$main" F6
sleep 0.5
clr
shot cleared
idle=$(load)
[ "$idle" -lt 30 ] || fail "the editor is busy before ticking: $idle % of a core"

# Ticking: the clock's thread keeps a core busy.
keys_to "$main" shift+F6
sleep 1
busy=$(load)
[ "$busy" -ge 33 ] || fail "ticking uses only $busy % of a core"
shot ticking

# The Run menu opens and closes while the clock ticks.
before=$(popups)
xdo mousemove --sync $((X + 198)) $((Y + 10)) click 1
wait_for 5 test "$(popups)" -gt "$before" || fail "the Run menu did not open while ticking"
shot menu
xdo key Escape
wait_for 5 test "$(popups)" -eq "$before" || fail "the Run menu did not close while ticking"
sleep 2
[ "$(load)" -ge 33 ] || fail "the clock stopped when the menu opened"

# Stop: the editor is idle again within the next second.
keys_to "$main" shift+F6
sleep 0.3
after=$(load)
[ "$after" -lt 30 ] || fail "the clock did not stop: $after % of a core"
shot stopped
kill -0 "$editor" || fail "the editor ended"
echo "tick_counter: idle $idle %, ticking $busy %, stopped $after % of a core"
