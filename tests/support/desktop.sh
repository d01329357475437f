# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# What the desktop runners share, sourced by them: a session of the test's own (a D-Bus
# session bus, an X server, a window manager) and its end. Every process started under
# it carries GARBIVOLTA_TEST_DESKTOP in its environment, so that the end finds them all,
# also those that left this process group or lost their parent.
#
#   desktop_guard "$0" "$@"   first: this shell ends when its parent (ctest) does
#   desktop_begin             the scratch directory and the traps that end it all
#   desktop_bus               a private D-Bus session bus
#   desktop_x [COUNT]         a private Xvfb of COUNT monitors of 1280 × 900 side by side (one)
#   desktop_theme NAME        the desktop's colours: adwaita, adwaita-dark, breeze-dark, high-contrast
#   desktop_wm NAME           a window manager (openbox, metacity, xfwm4, mutter, kwin, a command, none)
#   desktop_run COMMAND...    the test program; its status is the runner's

# Seconds a server is given to come up: far more than a loaded machine needs, far less
# than ctest's own time-out.
desktop_bound=20

desktop_fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# ctest, killed or interrupted by itself, does not take its tests with it; the kernel
# sends this shell TERM when it goes, and the traps below do the rest.
desktop_guard() {
    if [ "${GARBIVOLTA_DESKTOP_GUARD:-}" != "$$" ]; then
        export GARBIVOLTA_DESKTOP_GUARD=$$
        exec setpriv --pdeathsig TERM -- "$@"
    fi
}

desktop_begin() {
    desktop_scratch=""
    desktop_test=""
    trap desktop_end EXIT
    # (a second signal must not cut the end short)
    trap 'trap "" INT TERM HUP; exit 130' INT
    trap 'trap "" INT TERM HUP; exit 143' TERM
    trap 'trap "" INT TERM HUP; exit 129' HUP
    desktop_scratch=$(mktemp -d "${TMPDIR:-/tmp}/garbivolta-desktop.XXXXXXXX")
    # (exported, not in this shell's own environment: the copies of it that run its
    # command substitutions are not the session's)
    GARBIVOLTA_TEST_DESKTOP=$$.$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')
    export GARBIVOLTA_TEST_DESKTOP
    # What the test writes to its temporary and runtime directories goes with the session.
    mkdir -m 700 "$desktop_scratch/tmp" "$desktop_scratch/runtime"
    export TMPDIR=$desktop_scratch/tmp
    export XDG_RUNTIME_DIR=$desktop_scratch/runtime
    # A sound client here never starts a sound server of its own behind the test's back.
    echo "autospawn = no" >"$desktop_scratch/pulse-client.conf"
    export PULSE_CLIENTCONFIG=$desktop_scratch/pulse-client.conf
}

# The processes of this session. (The search itself is not one of them, nor has any
# other helper of this shell's been started from the session's environment.)
desktop_members() {
    local file pid
    for file in $(env -u GARBIVOLTA_TEST_DESKTOP grep -lzxF "GARBIVOLTA_TEST_DESKTOP=$GARBIVOLTA_TEST_DESKTOP" \
                  /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        echo "${pid%/environ}"
    done
    return 0
}

# Those of the processes given that still run (a zombie waiting for its parent has ended).
desktop_running() {
    local pid state
    for pid in "$@"; do
        state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) && [ "$state" != Z ] && echo "$pid"
    done
    return 0
}

desktop_end() {
    local status=$? pids tries
    trap - EXIT
    trap '' INT TERM HUP
    set +e # every step of the end is tried, whatever the one before met
    [ -n "$desktop_test" ] && kill -TERM "$desktop_test" 2>/dev/null
    # The jobs too: a copy of this shell forked for a server does not show the session's
    # mark until it has become the server.
    pids="$(jobs -p) $(desktop_members)"
    kill -TERM $pids 2>/dev/null
    # A process that has begun to end no longer shows its environment, so the ones sent
    # TERM are watched by their number until they are gone.
    for tries in $(seq 50); do
        pids=$(desktop_running $pids $(desktop_members))
        [ -z "$pids" ] && break
        sleep 0.1
    done
    if [ -n "$pids" ]; then
        echo "${0##*/}: killing what did not end on TERM: $(ps -o pid=,comm= -p "${pids//$'\n'/,}" | tr '\n' ' ')" >&2
        kill -KILL $pids 2>/dev/null
    fi
    wait 2>/dev/null
    [ -n "$desktop_scratch" ] && rm -rf "$desktop_scratch"
    exit "$status"
}

# The first line a server writes into the FIFO, within the bound, into the variable.
desktop_first_line() {
    local fifo=$1 what=$2 fd line
    exec {fd}<>"$fifo" # read-write: the open does not wait for the writer
    read -r -t "$desktop_bound" -u "$fd" line || desktop_fail "$what did not start within $desktop_bound s"
    exec {fd}<&-
    rm -f "$fifo"
    printf -v "$3" '%s' "$line"
}

desktop_bus() {
    command -v dbus-daemon >/dev/null || desktop_fail "dbus-daemon is missing (scripts/install-deps.sh installs it)"
    local fifo=$desktop_scratch/bus
    mkfifo "$fifo"
    dbus-daemon --session --nofork --nopidfile --address="unix:dir=$desktop_scratch" --print-address=3 \
        3>"$fifo" >/dev/null 2>&1 &
    desktop_first_line "$fifo" "the D-Bus session bus" DBUS_SESSION_BUS_ADDRESS
    export DBUS_SESSION_BUS_ADDRESS
}

desktop_x() {
    command -v Xvfb >/dev/null || desktop_fail "Xvfb is missing (scripts/install-deps.sh installs it)"
    local monitors=${1:-1} fifo=$desktop_scratch/display display
    mkfifo "$fifo"
    # -noreset: the server does not start over each time its last client leaves, as the
    # runner's own questions to it do before the window manager has connected; nor does it
    # lose the monitors set below.
    Xvfb -displayfd 3 -screen 0 $((1280 * monitors))x900x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    desktop_first_line "$fifo" "Xvfb" display
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    # The suites that place windows read how many monitors there are to be, when asked for.
    [ -z "${1:-}" ] || export GARBIVOLTA_TEST_MONITORS=$monitors
    [ "$monitors" -gt 1 ] || return 0
    # Monitors as RandR 1.5 has them, as a laptop beside a projector gives them, each
    # 1280 × 900 pixels at 96 dpi (338 × 238 mm); none is marked primary, so programs take
    # the first for it.
    command -v xrandr >/dev/null || desktop_fail "xrandr is missing (scripts/install-deps.sh installs x11-xserver-utils)"
    local i output
    for i in $(seq 0 $((monitors - 1))); do
        output=none
        [ "$i" = 0 ] && output=screen
        xrandr --setmonitor "MONITOR$i" "1280/338x900/238+$((1280 * i))+0" "$output" >/dev/null ||
            desktop_fail "xrandr could not set monitor $i"
    done
    [ "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = "$monitors" ] ||
        desktop_fail "the X server has not the $monitors monitors asked for: $(xrandr --listmonitors | tr '\n' ' ')"
}

# The desktop's colour scheme as each desktop hands it to Qt: GNOME's GTK theme through Qt's
# GTK platform theme and the X settings manager, which publishes the theme's name; KDE's
# colours in kdeglobals, which Qt reads itself. Call after desktop_x.
desktop_theme() {
    # The suites that read colours read which theme they are in.
    export GARBIVOLTA_TEST_THEME=$1
    export XDG_CONFIG_HOME=$desktop_scratch/config
    mkdir -p "$XDG_CONFIG_HOME"
    case $1 in
        adwaita | adwaita-dark | high-contrast)
            local name
            case $1 in
                adwaita) name=Adwaita ;;
                adwaita-dark) name=Adwaita-dark ;;
                high-contrast) name=HighContrast ;; # built into GTK 3
            esac
            command -v xsettingsd >/dev/null || desktop_fail "xsettingsd is missing (scripts/install-deps.sh installs it)"
            [ "$1" != adwaita-dark ] || [ -d "/usr/share/themes/$name" ] ||
                desktop_fail "the GTK theme $name is missing (scripts/install-deps.sh installs gnome-themes-extra)"
            [ -n "$(find /usr/lib -path '*/qt6/plugins/platformthemes/libqgtk3.so' -print -quit 2>/dev/null)" ] ||
                desktop_fail "Qt's GTK platform theme is missing (scripts/install-deps.sh installs qt6-gtk-platformtheme)"
            printf 'Net/ThemeName "%s"\n' "$name" >"$desktop_scratch/xsettingsd.conf"
            xsettingsd -c "$desktop_scratch/xsettingsd.conf" >/dev/null 2>&1 &
            export XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
            # The manager is there once a window of its own holds the settings it publishes.
            local deadline=$((SECONDS + desktop_bound)) window found=""
            until [ -n "$found" ]; do
                for window in $(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
                    xprop -id "$window" _XSETTINGS_SETTINGS 2>/dev/null | grep -q '= ' && found=$window
                done
                [ -n "$found" ] || [ "$SECONDS" -lt "$deadline" ] ||
                    desktop_fail "xsettingsd did not publish the settings within $desktop_bound s"
                [ -n "$found" ] || sleep 0.05
            done
            ;;
        breeze-dark)
            # Breeze Dark's colours as Plasma 5 writes them.
            cat >"$XDG_CONFIG_HOME/kdeglobals" <<'COLOURS'
[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundAlternate=35,38,41
BackgroundNormal=27,30,32
ForegroundInactive=161,169,177
ForegroundLink=29,153,243
ForegroundNormal=252,252,252
ForegroundVisited=155,89,182

[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252

[WM]
activeBackground=49,54,59
activeForeground=252,252,252
inactiveBackground=42,46,50
inactiveForeground=161,169,177
COLOURS
            export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
            ;;
        *) desktop_fail "no theme $1 (adwaita, adwaita-dark, breeze-dark, high-contrast)" ;;
    esac
}

desktop_wm() {
    local command
    case $1 in
        none) return 0 ;;
        # The window managers of Debian's desktops, each as its desktop starts it, less the
        # session manager and the compositing that a private X server has no use for.
        metacity) command=(metacity --replace --sm-disable --no-composite) ;;
        xfwm4) command=(xfwm4 --replace --compositor=off --sm-client-disable) ;;
        mutter) command=(mutter --x11 --replace --sm-disable) ;;
        kwin) command=(kwin_x11 --replace) ;;
        *) read -r -a command <<<"$1" ;;
    esac
    # The suites that compare desktops read which one they are on.
    export GARBIVOLTA_WINDOW_MANAGER=$1
    command -v "${command[0]}" >/dev/null || desktop_fail "the window manager ${command[0]} is missing"
    command -v xprop >/dev/null || desktop_fail "xprop is missing (scripts/install-deps.sh installs x11-utils)"
    # A window manager that ends as it starts (seen, rarely, with openbox on a loaded machine,
    # silently) is started once more, as a desktop's session manager does; what it said and
    # how it ended are told either way.
    local attempt wm status deadline log=$desktop_scratch/window-manager.log
    for attempt in 1 2; do
        "${command[@]}" >/dev/null 2>"$log" &
        wm=$! deadline=$((SECONDS + desktop_bound))
        # It has taken the screen, and will frame the first window, once the root names its check window.
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'; do
            if ! kill -0 "$wm" 2>/dev/null; then
                status=0
                wait "$wm" || status=$?
                echo "${0##*/}: the window manager ${command[0]} ended before it took the screen (status $status)" \
                    "$(tail -n 5 "$log" | tr '\n' ' ')" >&2
                [ "$attempt" = 1 ] || desktop_fail "the window manager ${command[0]} ended twice before it took the screen"
                continue 2
            fi
            [ "$SECONDS" -lt "$deadline" ] ||
                desktop_fail "the window manager ${command[0]} did not take the screen within $desktop_bound s"
            sleep 0.05
        done
        return 0
    done
}

# In the background, so that a signal to this shell is handled at once rather than when
# the test ends.
desktop_run() {
    "$@" &
    desktop_test=$!
    local status=0
    wait "$desktop_test" || status=$?
    desktop_test=""
    return "$status"
}
