#!/usr/bin/env bash
# The real editor killed after an edit and an autosave, then started again: it offers the
# document, restores it, and Save writes to the document's own file exactly what was autosaved.
# Runs the built binary from a private copy of its folder on a display of its own (Xvfb) and
# drives it with xdotool; every wait is bounded. Needs no display and no standard input.
#
#   kill_restore.sh BIN_DIR     (the folder of wirebook, Lib/ and Projects/)
set -euo pipefail
bin=${1:?usage: kill_restore.sh BIN_DIR}
source "$(dirname "$0")/../support_ui/xsession.sh"
on_fail() { find "$work/app/Recovery" >&2 2>/dev/null || true; }
# Presses keys in window $1.
keys() { keys_to "$@"; }

# 1. A display of its own.
start_display

# 2. A private copy of the editor's folder, whose settings place the window at the top-left
#    corner and autosave every second.
app="$work/app"
mkdir -p "$app"
cp "$bin/wirebook" "$app/"
cp -r "$bin/Lib" "$bin/Projects" "$app/"
printf '[Size]\r\nWidth=1000\r\nHeight=700\r\n[Position]\r\nX=0\r\nY=0\r\n[Autosave]\r\nInterval=1\r\n' \
    >"$app/Params.ini"
doc="$app/Projects/HalfAdder.wbk"
cp "$doc" "$work/original.wbk"

# 3. The half adder opened from the command line; a rectangle dragged with the selection tool
#    over the two output markers (in the window at the top-left corner), then Delete. Tried
#    again should the document not have been loaded yet.
# 4. The autosave of the edit: the recovery file once it differs from the document's file and
#    has stopped changing (nothing else is edited).
start_editor "$doc"
main=$(window Wirebook)
[ -n "$main" ] || fail "the editor's window did not appear"
autosave=""
autosaved_edit() {
    local f
    for f in "$app"/Recovery/*/*.wbk; do
        if [ -f "$f" ] && ! cmp -s "$f" "$work/original.wbk"; then autosave=$f; return 0; fi
    done
    return 1
}
for _ in 1 2 3; do
    sleep 1
    xdo windowfocus --sync "$main"
    xdo mousemove --sync 480 215 mousedown 1 mousemove --sync 520 300 \
        mousemove --sync 580 400 mouseup 1
    keys "$main" Delete
    if wait_for 15 autosaved_edit; then break; fi
done
[ -n "$autosave" ] || fail "the edit was not autosaved"
sleep 2.5
cp "$autosave" "$work/autosaved.wbk"
cmp -s "$doc" "$work/original.wbk" || fail "autosave wrote over the document's own file"

# 5. Killed; the recovery file stays.
kill -9 "$editor"
wait "$editor" 2>/dev/null || true
cmp -s "$autosave" "$work/autosaved.wbk" || fail "the recovery file did not survive the kill"

# 6. Started again: the restore offer names the document; Return answers Yes (the default).
start_editor
question=$(window Warning)
[ -n "$question" ] || fail "no restore offer"
keys "$question" Return

# 7. The restored document is written into the new session at once; Save writes it to the
#    document's own file.
restored() {
    local f
    for f in "$app"/Recovery/*/*.wbk; do
        [ "$f" != "$autosave" ] && [ -f "$f" ] && cmp -s "$f" "$work/autosaved.wbk" && return 0
    done
    return 1
}
wait_for 30 restored || fail "the restored document was not written into the new session"
[ ! -e "$autosave" ] || fail "the old session's recovery file is still there"
main=$(window Wirebook)
keys "$main" ctrl+s
saved() { ! cmp -s "$doc" "$work/original.wbk"; }
wait_for 30 saved || fail "Save did not write the document's file"
cmp "$doc" "$work/autosaved.wbk" || fail "the saved document differs from what was autosaved"

# 8. A normal end (Exit, Alt+F4) leaves no session behind.
keys "$main" alt+F4
ended() { ! kill -0 "$editor" 2>/dev/null; }
wait_for 60 ended || fail "the editor did not end"
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
sessions=$(find "$app/Recovery" -mindepth 1 -maxdepth 1 -type d | wc -l)
[ "$sessions" -eq 0 ] || fail "a normal end left $sessions session folder(s)"
echo "PASS: restored byte for byte ($(stat -c %s "$work/autosaved.wbk") bytes), saved to $(basename "$doc")"
