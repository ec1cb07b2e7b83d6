#!/usr/bin/env bash
# Cut in one running editor, paste in another: the circuit travels through the system clipboard
# of a display of its own (Xvfb). Editor A cuts the whole half adder; editor B pastes it into an
# empty circuit file (two cells off, the pointer being outside the document), moves it back with
# Shift+arrows and saves: B's file must equal the half adder byte for byte. A then undoes the cut
# and saves: its file is the half adder again. Driven by xdotool; every wait is bounded.
#
#   clipboard_two_editors.sh BIN_DIR     (the folder of wirebook, Lib/ and Projects/)
set -euo pipefail
bin=${1:?usage: clipboard_two_editors.sh BIN_DIR}
source "$(dirname "$0")/../support_ui/xsession.sh"
keys() { keys_to "$@"; }

# 1. A display of its own.
start_display

# 2. Two private copies of the editor's folder, windows at the top-left corner, no autosave.
start_editor() { # NAME FILE
    local app="$work/$1"
    mkdir -p "$app"
    cp "$bin/wirebook" "$app/"
    cp -r "$bin/Lib" "$app/"
    printf '[Size]\r\nWidth=1000\r\nHeight=700\r\n[Position]\r\nX=0\r\nY=0\r\n[Autosave]\r\nInterval=0\r\n' \
        >"$app/Params.ini"
    "$app/wirebook" "$2" </dev/null >"$work/editor-$1.log" 2>&1 &
    pids+=($!)
    last_pid=$!
}
cp "$bin/Projects/HalfAdder.wbk" "$work/original.wbk"
cp "$work/original.wbk" "$work/a.wbk"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$work/b.wbk" # an empty circuit
start_editor A "$work/a.wbk"
pid_a=$last_pid
win_a=$(window_of "$pid_a")
[ -n "$win_a" ] || fail "editor A's window did not appear"
start_editor B "$work/b.wbk"
pid_b=$last_pid
win_b=$(window_of "$pid_b")
[ -n "$win_b" ] || fail "editor B's window did not appear"
sleep 2 # both have read their files

# 3. A: select all, cut. The pointer rests outside both windows.
xdotool mousemove --sync 1270 1010
keys "$win_a" ctrl+a ctrl+x
sleep 1

# 4. B: paste, move back by two cells, save to its own file.
keys "$win_b" ctrl+v
sleep 1
keys "$win_b" shift+Left shift+Left shift+Up shift+Up ctrl+s
b_saved() { [ "$(stat -c %s "$work/b.wbk")" -gt 16 ]; }
wait_for 30 b_saved || fail "editor B did not save a pasted circuit"
sleep 0.5
cmp "$work/b.wbk" "$work/original.wbk" || fail "the circuit pasted in B is not the one cut in A"

# 5. A: undo the cut, save.
keys "$win_a" ctrl+s
a_saved_empty() { [ "$(stat -c %s "$work/a.wbk")" -eq 16 ]; }
wait_for 30 a_saved_empty || fail "editor A did not save the document after the cut"
keys "$win_a" ctrl+z ctrl+s
a_restored() { cmp -s "$work/a.wbk" "$work/original.wbk"; }
wait_for 30 a_restored || fail "undo of the cut in A did not give the half adder back"
echo "PASS: cut in one editor, pasted in another, byte for byte ($(stat -c %s "$work/original.wbk") bytes)"
