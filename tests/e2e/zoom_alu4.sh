#!/usr/bin/env bash
# The 4-bit ALU edited in the real editor at several zooms, as a user would: Fit, then Ctrl+wheel
# about a free pin of the A marker (the wire started there after the zoom must begin on that pin),
# then at 50 % and at 200 % a component dragged along with its wires and a wire drawn with the
# link tool (pin to pin, pin to a new junction), and Ctrl+S. The saved file is read back headless
# and compared with the original and the edits; reopened, moved one cell and saved again, it is
# still the drawn circuit. Runs on a display of its own (Xvfb), driven by xdotool; every wait is
# bounded.
#
# Screen positions come from the window's geometry and the zoom: the document view's viewport
# starts 213 pixels right of and 152 below the window's corner and is 227 pixels narrower and 188
# lower than the window (tab bar, palette, tree panel, scroll bars, status bar); content point c
# shows at viewport + (c - origin) x zoom. The origin is made known by panning (middle button)
# against the drawing area's top-left corner, or follows from Fit's and the wheel's rules.
#
#   zoom_alu4.sh BIN_DIR TOOL     (the folder of wirebook, Lib/ and Projects/; wb_e2e_circuit)
set -euo pipefail
shopt -s inherit_errexit
bin=${1:?usage: zoom_alu4.sh BIN_DIR TOOL}
tool=${2:?usage: zoom_alu4.sh BIN_DIR TOOL}
source "$(dirname "$0")/../support_ui/xsession.sh"
on_fail() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        echo "  window: $(xdotool getwindowname "$w" 2>/dev/null || true)" >&2
    done
    shot failed
}
# With WB_E2E_SHOTS set to a folder, screenshots of the steps go there (needs ImageMagick's import;
# for looking at a run, not for the test).
shot() { [ -z "${WB_E2E_SHOTS:-}" ] || import -window root "$WB_E2E_SHOTS/$1.png" || true; }
keys() {
    keys_to "$main" "$@"
    sleep 0.3
}
circuit() { "$tool" "$1" "$app/Lib" "${@:2}"; }
# The same for a question about the original: its answer, or the test fails.
ask() { "$tool" "$1" "$app/Lib" "$work/original.wbk" "${@:2}" || fail "wb_e2e_circuit $* failed"; }

# 1. A display of its own, a private copy of the editor's folder with a known window and no
#    autosave, and the ALU opened from the command line.
start_display
app="$work/app"
mkdir -p "$app"
cp "$bin/wirebook" "$app/"
cp -r "$bin/Lib" "$app/"
printf '[Size]\r\nWidth=1200\r\nHeight=850\r\n[Position]\r\nX=0\r\nY=0\r\n[View]\r\nHighlightingLink=0\r\nIOLabel=1\r\nCompLabel=0\r\nMarkerValues=1\r\n[Autosave]\r\nInterval=0\r\n' \
    >"$app/Params.ini"
cp "$bin/Projects/ALU4.wbk" "$work/original.wbk"
doc="$work/alu4.wbk"
cp "$work/original.wbk" "$doc"
start_editor "$doc"
main=$(window Wirebook)
[ -n "$main" ] || fail "the editor's window did not appear"
sleep 2 # the library and the document are read
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -eq 1200 ] && [ "$HEIGHT" -eq 850 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1200x850"
vx=$((X + 213)) vy=$((Y + 152)) vw=$((WIDTH - 227)) vh=$((HEIGHT - 188))
link_tool() { xdo mousemove --sync $((X + 67)) $((Y + 106)) click 1; }
select_tool() { xdo mousemove --sync $((X + 17)) $((Y + 106)) click 1; }

# The view: zoom z and content origin (ox, oy) at the viewport's top-left corner.
z=1 ox=0 oy=0
calc() { awk "BEGIN { $1 }"; }
# The screen point showing content point ($1, $2), rounded to the nearest pixel.
screen() { calc "printf \"%d %d\", int($vx + ($1 - $ox) * $z + 0.5), int($vy + ($2 - $oy) * $z + 0.5)"; }
move_to() { xdo mousemove --sync $(screen "$1" "$2"); sleep 0.1; }
click_at() { move_to "$1" "$2"; xdo click 1; sleep 0.2; }
# Middle-button drags that push the view against the top-left corner: origin (0, 0).
pan_home() {
    local i
    for i in 1 2 3 4; do
        xdo mousemove --sync $((vx + 20)) $((vy + 20)) mousedown 2
        xdo mousemove --sync $((vx + vw - 20)) $((vy + vh - 20)) mouseup 2
        sleep 0.1
    done
    ox=0 oy=0
}
# A middle-button drag of the view by (-$1, -$2) screen pixels: the origin moves by that over z.
pan_by() {
    xdo mousemove --sync $((vx + $1 + 10)) $((vy + $2 + 10)) mousedown 2
    xdo mousemove --sync $((vx + 10)) $((vy + 10)) mouseup 2
    sleep 0.1
    ox=$(calc "print $ox + $1 / $z") oy=$(calc "print $oy + $2 / $z")
}
# Draws a link through the content points "X,Y" given, with the link tool: the first and the last
# are aimed inside a pin's zone (or at a point of a wire), the ones between are bends.
draw_wire() {
    link_tool
    local p
    for p in "$@"; do click_at "${p%,*}" "${p#*,}"; done
    sleep 0.3
}
# Selects an element with a click on its body and drags it by ($2, $3) content pixels, one cell per
# pointer move.
drag_element() {
    local box bx by bw bh cx cy steps i
    box=$(ask body "$1")
    read -r bx by bw bh <<<"$box"
    cx=$((bx + bw / 2)) cy=$((by + bh / 2))
    select_tool
    click_at "$cx" "$cy"
    xdo mousedown 1
    steps=$(((${2#-} + ${3#-}) / 10))
    for i in $(seq 1 "$steps"); do move_to $((cx + $2 * i / steps)) $((cy + $3 * i / steps)); done
    xdo mouseup 1
    sleep 0.3
}
# The point "X,Y" to aim at for a pin: NAME [in|out] INDEX.
aim() {
    local pin cx cy ax ay
    pin=$(ask pin "$@")
    read -r cx cy ax ay <<<"$pin"
    echo "$ax,$ay"
}

# 2. Fit (Home): the used area fills the viewport less a margin of 20 pixels at each side (the
#    tighter of width and height decides) and its centre is in the viewport's centre, the view
#    stopping at the drawing area's top and left edges.
xdo mousemove --sync $((X + WIDTH + 40)) $((Y + 10))
keys Home
area=$(ask area)
read -r ux uy uw uh <<<"$area"
z=$(calc "a = ($vw - 40) / $uw; b = ($vh - 40) / $uh; z = a < b ? a : b; print (z > 4 ? 4 : z)")
ox=$(calc "o = $ux + $uw / 2 - $vw / (2 * $z); print (o < 0 ? 0 : o)")
oy=$(calc "o = $uy + $uh / 2 - $vh / (2 * $z); print (o < 0 ? 0 : o)")
shot fit

# 3. Ctrl+wheel, three notches up, with the pointer on bit 4 of A (free): the content point under
#    the pointer stays where it is, so the wire started there after the zoom begins on that pin.
#    It goes to bit 4 of Y.
a4=$(aim A 4)
y4=$(aim Y 4)
read -r sx sy <<<"$(screen "${a4%,*}" "${a4#*,}")"
xdo mousemove --sync "$sx" "$sy"
sleep 0.1
xdo keydown ctrl click 4 click 4 click 4 keyup ctrl
sleep 0.5
z1=$(calc "print $z * 1.25 ^ 3")
ox=$(calc "print $ox + ($sx - $vx) / $z - ($sx - $vx) / $z1")
oy=$(calc "print $oy + ($sy - $vy) / $z - ($sy - $vy) / $z1")
z=$z1
link_tool
xdo mousemove --sync "$sx" "$sy" click 1
sleep 0.2
for p in 560,150 560,430 "$y4"; do click_at "${p%,*}" "${p#*,}"; done
shot wheel

# 4. 50 %: Actual size, then three steps out (75, 67, 50 %), the view against the top-left.
#    ALU14 dragged two cells right; a wire from bit 4 of B to bit 5 of Y.
keys ctrl+0 ctrl+minus ctrl+minus ctrl+minus
z=0.5
pan_home
drag_element ALU14 20 0
b4=$(aim B 4)
y5=$(aim Y 5)
draw_wire "$b4" 570,750 570,440 "$y5"
shot zoom50

# 5. 200 %: five steps in (67, 75, 100, 150, 200 %), the view moved to show content from
#    (400, 350) on. Cout dragged two cells right (its wire from ALU14 follows); a wire from bit 6
#    of Y down to a new junction on that wire.
keys ctrl+equal ctrl+equal ctrl+equal ctrl+equal ctrl+equal
z=2
pan_home
pan_by 400 350
pan_by 400 350
drag_element Cout 20 0
y6=$(aim Y 6)
draw_wire "$y6" 550,450 550,580
shot zoom200
keys ctrl+s
saved() { ! cmp -s "$doc" "$work/original.wbk"; }
wait_for 30 saved || fail "Ctrl+S did not save the document"
sleep 0.5

# 6. The saved file against the original and the edits.
cat >"$work/edits" <<'EOF'
move ALU14 20 0
move Cout 20 0
wire pin:A:4 140,150 560,150 560,430 590,430 pin:Y:4
wire pin:B:4 140,750 570,750 570,440 590,440 pin:Y:5
wire pin:Y:6 590,450 550,450 550,580 junction:Link25
EOF
circuit check "$work/original.wbk" "$doc" "$work/edits" ||
    fail "the saved file does not hold exactly the edits made after the wheel, at 50 and at 200 %"
cp "$doc" "$work/saved.wbk"

# 7. Ended, started again on the saved file: it opens (no error box), and everything selected
#    and moved one cell right is saved as the drawn circuit moved by a cell.
keys alt+F4
ended() { ! kill -0 "$editor" 2>/dev/null; }
wait_for 60 ended || fail "the editor did not end"
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
start_editor "$doc"
main=$(window Wirebook)
[ -n "$main" ] || fail "the editor's window did not appear for the saved file"
sleep 2
[ -z "$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null || true)" ] ||
    fail "the saved file was not opened: an error box is shown"
# A click on empty space of the view (at 100 %, right of the circuit) gives it the keyboard.
z=1 ox=0 oy=0
click_at 900 600
keys ctrl+a shift+Right ctrl+s
resaved() { ! cmp -s "$doc" "$work/saved.wbk"; }
wait_for 30 resaved || fail "the reopened document was not saved again"
shot reopened
sleep 0.5
echo "shift 10 0" >"$work/shifted"
circuit check "$work/saved.wbk" "$doc" "$work/shifted" ||
    fail "the reopened circuit, moved by a cell, is not the one saved"
echo "PASS: ALU4 edited at fit, wheel, 50 % and 200 % zoom; saved, checked and reopened"
