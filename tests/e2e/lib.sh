# lib.sh: helpers for end-to-end checks of the real program under Xvfb.
#
# Source it from a check script. It starts a private X server, finds windows
# by their names, waits for what it expects with time-outs (never a fixed
# sleep), sends keys and takes screenshots. SDL windows are found through
# xwininfo: xdotool cannot read their UTF-8 names.
#
#   e2e_require TOOL...               skip the check (exit 77) when one is missing
#   e2e_start_xvfb [WIDTHxHEIGHT]     a private display in DISPLAY (1280x1024 unless
#                                     given), stopped on exit
#   e2e_on_exit COMMAND               run COMMAND too when the script exits
#   e2e_on_failure COMMAND            the same, only when it exits with a failure
#   e2e_wait_for SECONDS COMMAND...   poll COMMAND until it succeeds
#   e2e_find_window NAME              the id of a window named NAME, or nothing
#   e2e_wait_window NAME [SECONDS]    wait for it to appear; prints its id
#   e2e_wait_gone NAME [SECONDS]      wait until no window has that name
#   e2e_geometry ID                   "X Y WIDTH HEIGHT" of its inside, on the screen
#   e2e_is_viewable ID                whether it is mapped and viewable
#   e2e_key ID KEY...                 focus the window, then type the keys
#   e2e_wait_output FILE REGEX [SECONDS]   wait for a line of the program's output
#   e2e_pixel ID X Y                  the colour of one pixel, e.g. "#102030"
#   e2e_wait_pixel ID X Y COLOUR [SECONDS] wait until that pixel has that colour
#   e2e_screenshot ID FILE            a PNG of the window
#   e2e_wait_exit PID [SECONDS]       wait for a process; returns its exit code
#   e2e_check_box ID DIR TEXT LABEL...  wait until a message box shows TEXT and the
#                                     buttons LABEL...; prints the focused button's index
#   e2e_click_box ID DIR INDEX        click a button of the box that e2e_check_box saw
#   e2e_fail MESSAGE                  print and exit 1

E2E_TIMEOUT=${E2E_TIMEOUT:-15}
_e2e_exit_commands=()

_e2e_run_exit_commands() {
    E2E_EXIT_STATUS=$?
    local i
    for ((i = ${#_e2e_exit_commands[@]} - 1; i >= 0; i--)); do
        eval "${_e2e_exit_commands[i]}" || true
    done
}
trap _e2e_run_exit_commands EXIT

e2e_on_exit() {
    _e2e_exit_commands+=("$*")
}

e2e_on_failure() {
    _e2e_exit_commands+=("[ \"\$E2E_EXIT_STATUS\" -eq 0 ] || { $*; }")
}

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (tools/install-deps.sh test installs it)"
            exit 77
        fi
    done
}

e2e_wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# The display's lock file names the server that holds it.
_e2e_lock_holder() {
    { tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null || true
}

# A display number that no other server holds. Two checks may start a server
# on the same free number at once: only the one whose pid is in the lock file
# got it (the other's server gives up), and the loser moves on to the next.
e2e_start_xvfb() {
    local size=${1:-1280x1024}
    local display log
    log=$(mktemp)
    for display in $(seq 90 140); do
        [ -e "/tmp/.X${display}-lock" ] && continue
        # -noreset: by default the server starts afresh when its last client
        # leaves, and drops any client still connecting at that moment. A
        # check's xdotool that connects as the program exits would fail.
        Xvfb ":$display" -nolisten tcp -noreset -screen 0 "${size}x24" >"$log" 2>&1 &
        local pid=$!
        # Stopped on every way out, also a failure while it starts.
        e2e_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
        local deadline=$((SECONDS + 10))
        while ! _e2e_not_running "$pid"; do
            local holder
            holder=$(_e2e_lock_holder "$display")
            if [ -n "$holder" ] && [ "$holder" != "$pid" ]; then
                kill "$pid" 2>/dev/null || true
                break
            fi
            if [ "$holder" = "$pid" ] && xdpyinfo -display ":$display" >/dev/null 2>&1; then
                export DISPLAY=":$display"
                rm -f "$log"
                return 0
            fi
            if ((SECONDS >= deadline)); then
                kill "$pid" 2>/dev/null || true
                break
            fi
            sleep 0.05
        done
        wait "$pid" 2>/dev/null || true
    done
    cat "$log" >&2
    rm -f "$log"
    e2e_fail "no display between :90 and :140 could be started"
}

e2e_find_window() {
    # Lines read: 0x1a00002 "Name": ("class" "Class")  640x400+0+0  +320+312
    xwininfo -root -tree 2>/dev/null | awk -v name="\"$1\":" '
        { line = $0; sub(/^[ \t]+/, "", line) }
        substr(line, index(line, " ") + 1, length(name)) == name { print $1; exit }'
}

_e2e_window_exists() {
    [ -n "$(e2e_find_window "$1")" ]
}

e2e_wait_window() {
    e2e_wait_for "${2:-$E2E_TIMEOUT}" _e2e_window_exists "$1" ||
        e2e_fail "no window named \"$1\" appeared"
    e2e_find_window "$1"
}

_e2e_window_absent() {
    [ -z "$(e2e_find_window "$1")" ]
}

e2e_wait_gone() {
    e2e_wait_for "${2:-$E2E_TIMEOUT}" _e2e_window_absent "$1" ||
        e2e_fail "the window named \"$1\" stayed"
}

e2e_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

e2e_is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

e2e_key() {
    local id=$1
    shift
    # --sync waits for the focus to arrive, without limit of its own.
    timeout "$E2E_TIMEOUT" xdotool windowfocus --sync "$id" || e2e_fail "cannot focus window $id"
    xdotool key "$@"
}

e2e_wait_output() {
    e2e_wait_for "${3:-$E2E_TIMEOUT}" grep -Eq "$2" "$1" ||
        e2e_fail "no line matching '$2' in the output: $(cat "$1")"
}

e2e_pixel() {
    import -window "$1" -crop "1x1+$2+$3" png:- 2>/dev/null |
        convert png:- -depth 8 txt:- | awk 'NR == 2 { print $3 }'
}

_e2e_pixel_is() {
    [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ]
}

e2e_wait_pixel() {
    e2e_wait_for "${5:-$E2E_TIMEOUT}" _e2e_pixel_is "$1" "$2" "$3" "$4" ||
        e2e_fail "pixel $2,$3 of window $1 is $(e2e_pixel "$1" "$2" "$3"), not $4"
}

e2e_screenshot() {
    import -window "$1" "$2"
}

# An ended child stays a zombie until it is waited for: that counts as ended.
_e2e_not_running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }  # the state follows the command name in parentheses
    [[ $stat == Z* ]]
}

e2e_wait_exit() {
    local pid=$1
    e2e_wait_for "${2:-$E2E_TIMEOUT}" _e2e_not_running "$pid" || {
        kill "$pid" 2>/dev/null || true
        e2e_fail "process $pid did not end"
    }
    local code=0
    wait "$pid" || code=$?
    return "$code"
}

# --- Message boxes ----------------------------------------------------------
# The program draws its message boxes itself, in its built-in font: the text
# in black on white above a grey strip, the buttons at the strip's right, the
# focused one edged in blue. A box is read from its screenshot, and its text
# and labels are compared with the ink that the font's own source gives them.

_e2e_font_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/platform/gdi/font_data.cpp"
_e2e_font_ink="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/font_ink.awk"

# "x y" lines moved so that the smallest x and y are 0, sorted.
_e2e_normalised() {
    awk '{ x[NR] = $1; y[NR] = $2; if (NR == 1 || $1 < mx) mx = $1; if (NR == 1 || $2 < my) my = $2 }
        END { for (i = 1; i <= NR; i++) print x[i] - mx, y[i] - my }' | sort
}

_e2e_text_ink() {
    awk -v text="$1" -f "$_e2e_font_ink" "$_e2e_font_source" | _e2e_normalised
}

# Reads DIR/box.png into DIR/box.parts: "strip Y", "text X Y" for the text's
# ink, "button I LEFT TOP RIGHT BOTTOM FOCUSED" and "label I X Y" for each
# button's ink; "error WHY" for a picture that is no box.
_e2e_box_parts() {
    local dir=$1 width height
    read -r width height < <(identify -format "%w %h\n" "$dir/box.png")
    convert "$dir/box.png" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk -v w="$width" -v h="$height" '
        { i = NR - 1; c[i % w, int(i / w)] = $1 " " $2 " " $3 }
        END {
            white = "255 255 255"; black = "0 0 0"; bg = "240 240 240"
            for (strip = 0; strip < h && c[0, strip] == white; strip++) {}
            if (strip == 0 || strip == h) { print "error no text area above a strip"; exit }
            print "strip", strip
            for (y = 0; y < strip; y++)
                for (x = 0; x < w; x++) {
                    if (c[x, y] == black) print "text", x, y
                    else if (c[x, y] != white) { print "error pixel " x "," y " above the strip is " c[x, y]; exit }
                }
            mid = int((strip + h) / 2); n = 0; inside = 0
            for (x = 0; x <= w; x++) {
                on = x < w && c[x, mid] != bg
                if (on && !inside) { left = x; inside = 1 }
                if (on || !inside) continue
                inside = 0
                for (top = mid; top > strip + 1 && c[left, top - 1] != bg; top--) {}
                for (bottom = mid; bottom < h && c[left, bottom] != bg; bottom++) {}
                print "button", n, left, top, x, bottom, (c[left, top] == "0 120 215")
                # Inside the dotted focus rectangle.
                for (y = top + 5; y < bottom - 5; y++)
                    for (k = left + 5; k < x - 5; k++) if (c[k, y] == black) print "label", n, k, y
                n++
            }
        }' >"$dir/box.parts"
}

# Whether DIR/box.png shows the box; the reason why not in DIR/box.why.
_e2e_box_shows() {
    local id=$1 dir=$2 text=$3
    shift 3
    import -window "$id" "$dir/box.png" 2>/dev/null || { echo "no screenshot" >"$dir/box.why"; return 1; }
    _e2e_box_parts "$dir"
    if grep -q "^error" "$dir/box.parts"; then
        sed -n 's/^error //p' "$dir/box.parts" >"$dir/box.why"
        return 1
    fi
    if ! cmp -s <(awk '$1 == "text" { print $2, $3 }' "$dir/box.parts" | _e2e_normalised) <(_e2e_text_ink "$text"); then
        echo "the text is not \"$text\" in the built-in font" >"$dir/box.why"
        return 1
    fi
    local count
    count=$(grep -c "^button " "$dir/box.parts" || true)
    [ "$count" -eq $# ] || { echo "$count buttons, not $#" >"$dir/box.why"; return 1; }
    local i=0 label
    for label in "$@"; do
        if ! cmp -s <(awk -v i=$i '$1 == "label" && $2 == i { print $3, $4 }' "$dir/box.parts" | _e2e_normalised) \
            <(_e2e_text_ink "$label"); then
            echo "button $i is not labelled \"$label\"" >"$dir/box.why"
            return 1
        fi
        i=$((i + 1))
    done
    [ "$(awk '$1 == "button" && $7 == 1' "$dir/box.parts" | wc -l)" -eq 1 ] ||
        { echo "not exactly one button has the focus" >"$dir/box.why"; return 1; }
}

e2e_check_box() {
    local id=$1 dir=$2
    e2e_wait_for "$E2E_TIMEOUT" _e2e_box_shows "$@" ||
        e2e_fail "the message box: $(cat "$dir/box.why" 2>/dev/null)"
    awk '$1 == "button" && $7 == 1 { print $2 }' "$dir/box.parts"
}

e2e_click_box() {
    local id=$1 dir=$2 index=$3 x y
    read -r x y < <(awk -v i="$index" '$1 == "button" && $2 == i { print int(($3 + $5) / 2), int(($4 + $6) / 2) }' \
        "$dir/box.parts")
    [ -n "${y:-}" ] || e2e_fail "the box has no button $index"
    xdotool mousemove --window "$id" "$x" "$y" click 1
}
