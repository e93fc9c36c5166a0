#!/usr/bin/env bash
# Smoke test of the real game binary in a real window: starts Xvfb on a free display, launches
# zqv, waits for its window, clicks in it, presses Escape, takes an F12 screenshot, checks the PNG,
# then asks the game to quit (SIGTERM, which SDL turns into a quit event) and expects exit code 0.
# Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is bounded; the whole run stays
# well under a minute.
set -u
ZQV=${1:?usage: xvfb_smoke.sh PATH_TO_ZQV}

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/zqv-smoke.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -f "$work/zqv.log" ]; then
        echo "--- zqv output ---"
        cat "$work/zqv.log"
    fi
    exit 1
}

# wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds or time runs out.
wait_for() {
    local tries=$(( $1 * 10 ))
    shift
    while [ "$tries" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep 0.1
        tries=$(( tries - 1 ))
    done
    return 1
}

display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || fail "no free X display number"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -e "/tmp/.X11-unix/X${display#:}" || fail "Xvfb did not start on $display"
export DISPLAY=$display

mkdir -p "$work/data"
# The level map (a labelled placeholder for now) draws something from its first frame, so the
# screenshot is never blank however slowly this machine runs (a sanitizer build is slow).
(cd "$work" && exec "$ZQV" --scene SeclectPassScene --data-dir "$work/data") >"$work/zqv.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ZQV$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window titled ZQV appeared within 20 s"
kill -0 "$game_pid" 2>/dev/null || fail "zqv exited early"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 120 200 click 1 || fail "could not click in the window"
xdotool mousemove --window "$window" 140 260 mousedown 1 mousemove --window "$window" 180 300 mouseup 1 || fail "could not drag"
xdotool key Escape || fail "could not press Escape"
xdotool key F12 || fail "could not press F12"

shot_exists() { compgen -G "$work/data/screenshots/zqv-*.png" >/dev/null; }
wait_for 10 shot_exists || fail "F12 wrote no screenshots/zqv-*.png in the data directory"
shot=$(compgen -G "$work/data/screenshots/zqv-*.png" | head -n 1)
sleep 0.3 # let the writer finish the file
cp "$shot" "${ZQV_SMOKE_KEEP_SHOT:-/dev/null}" 2>/dev/null || true

# A PNG: the signature, then the IHDR width and height (big-endian) at bytes 16-23.
signature=$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || fail "$shot is not a PNG"
read -r width height < <(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
echo "screenshot $shot: ${width}x${height}, $(stat -c %s "$shot") bytes"
[ "$width" -ge 200 ] && [ "$height" -ge 300 ] || fail "screenshot too small (${width}x${height})"
# The window keeps the 3:5 portrait shape of the 480 x 800 design area.
[ $(( width * 5 )) -ge $(( height * 3 - 15 )) ] && [ $(( width * 5 )) -le $(( height * 3 + 15 )) ] || fail "screenshot is not 3:5 portrait"

# How many different colours the frame has: one means a blank frame.
if command -v python3 >/dev/null 2>&1; then
    colours=$(python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, w, h, bpp = 8, b'', 0, 0, 3
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        bpp = {2: 3, 6: 4}.get(ctype, 3)
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = w * bpp
prev, seen, at = bytearray(stride), set(), 0
for y in range(h):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += stride + 1
    for i in range(stride):  # undo the PNG row filter
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if y % 7 == 0:
        for x in range(0, stride, bpp * 5):
            seen.add(bytes(line[x:x + bpp]))
print(len(seen))
PY
)
    echo "distinct colours sampled: $colours"
    if [ "${colours:-0}" -le 1 ]; then
        if [ "${ZQV_SMOKE_ALLOW_BLANK:-0}" != 1 ]; then fail "the screenshot is one flat colour"; fi
        echo "note: the screenshot is one flat colour (allowed by ZQV_SMOKE_ALLOW_BLANK=1)"
    fi
fi

kill -0 "$game_pid" 2>/dev/null || fail "zqv died during the test"
kill -TERM "$game_pid"
gone() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 10 gone || fail "zqv did not quit within 10 s of the close request"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "zqv exited with code $code"
echo "--- zqv output ---"
cat "$work/zqv.log"
echo "PASS: window, input, screenshot and clean exit"
exit 0
