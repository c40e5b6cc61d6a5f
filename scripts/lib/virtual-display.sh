# Sourced by scripts/test and scripts/bench: a virtual display of the run's own
# with a window manager, as on a desktop (it applies size limits and frames,
# and the window code expects its atoms).
#   start_virtual_display   starts Xvfb on a free display and openbox on it,
#                           and exports DISPLAY
#   stop_virtual_display    ends both (safe to call when nothing started)

virtual_display_xvfb_pid=""
virtual_display_wm_pid=""

start_virtual_display()
{
    local display_file
    display_file="$(mktemp)"

    # Xvfb picks a free display number itself and writes it when it is ready.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    virtual_display_xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "$(basename "$0"): Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"
    rm -f "$display_file"
    unset XAUTHORITY

    # openbox has been seen to quit at start on a loaded machine, which left the
    # run without a window manager: it gets three tries, each shown with what
    # openbox said.
    local wm_log attempt
    wm_log="$(mktemp)"
    for attempt in 1 2 3; do
        openbox >"$wm_log" 2>&1 &
        virtual_display_wm_pid=$!
        for _ in $(seq 200); do
            if has_window_manager; then
                rm -f "$wm_log"
                return 0
            fi
            kill -0 "$virtual_display_wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$virtual_display_wm_pid" 2>/dev/null || true
        wait "$virtual_display_wm_pid" 2>/dev/null || true
        echo "$(basename "$0"): openbox did not come up (try $attempt of 3):" >&2
        cat "$wm_log" >&2
    done
    rm -f "$wm_log"
    return 1
}

# True when the display in DISPLAY is reachable and runs a window manager.
has_window_manager()
{
    [ -n "${DISPLAY:-}" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

stop_virtual_display()
{
    # Each kill may find its process gone already: under "set -e" a failing kill
    # would end this function before the server is stopped.
    if [ -n "$virtual_display_wm_pid" ]; then kill "$virtual_display_wm_pid" 2>/dev/null || true; fi
    if [ -n "$virtual_display_xvfb_pid" ]; then kill "$virtual_display_xvfb_pid" 2>/dev/null || true; fi
    virtual_display_wm_pid=""
    virtual_display_xvfb_pid=""
    true
}
