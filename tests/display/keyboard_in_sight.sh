#!/usr/bin/env bash
# The program in a real display (Xvfb and the openbox window manager), driven by keys as a person
# types them (xdotool), where the offscreen platform of the other tests cannot show where the
# window system puts the keyboard:
#  - after SELECT the hidden portfolio list takes no key (a name removed or typed over unseen);
#  - after each message of the backup window (Cancel at its question, "completed") the keyboard is
#    back in the backup window, where Escape closes it;
#  - a main menu's letter pressed twice, then Escape, in a window that blocks the menus (the
#    portfolio list, the entry window, a report) leaves the keyboard in that window, its own keys
#    working (the menu bar kept it, nothing highlighted, and no key but a click got it out);
#  - the same windows after one such letter: their own keys (the list's Alt+S, the report's Ctrl+X)
#    work at once, and Tab gives the keyboard back (the bar held it, an item highlighted, and the
#    window's keys did nothing until Escape);
#  - Duplicate pressed again once a synced folder is back makes the code change still to be made
#    in the file there before it copies it;
#  - JUV.ini behind a link into a synced folder that does not hold it yet: Enter (No) at whether
#    it is new leaves a selection refused and nothing written; the next SELECT asks again, and
#    its Yes makes the file, empty but for the selection, where the link leads.
# The register is the same, byte for byte, at the end, and the program ends without a question.
# Usage: keyboard_in_sight.sh PATH-TO-VEMO. Exit 0 passed, 1 failed, 77 not run (no X server).
set -u

vemo=${1:?the program to run}
skip() { echo "not run: $*"; exit 77; }
fail() { echo "FAILED: $*"; [ -n "${VEMO_DISPLAY_SHOT:-}" ] && import -window root "$VEMO_DISPLAY_SHOT" 2>/dev/null; [ -n "${DISPLAY:-}" ] && xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  window: /'; exit 1; }

for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ -x "$vemo" ] || fail "no program at $vemo"

work=$(mktemp -d "${TMPDIR:-/tmp}/vemo-display.XXXXXX") || fail "no temporary folder"
pids=()
cleanup() {
  local p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  case "$work" in
    */vemo-display.*) rm -rf -- "$work" ;;
  esac
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

# The time now in milliseconds; deadline MS: the time MS from now.
now() { date +%s%3N; }
deadline() { echo $(($(now) + $1)); }

# Its own home, settings and data folders: a portfolio "Growth" as number 1, preselected.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" VEMO_WINDIR="$work/win/"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset XDG_RUNTIME_DIR SESSION_MANAGER
data="$HOME/vemowin/pfdata"
mkdir -p "$data" "$XDG_CONFIG_HOME" "$VEMO_WINDIR"
{
  printf '%-39s %-10s%-10s\0\0' Growth DORI1.EQY DORI1.DIV
  for _ in $(seq 2 99); do printf '%60s\0\0' ''; done
} >"$data/PFHead.JUV"
printf '[Portfolio]\r\nLastPF=1\r\n' >"$data/JUV.ini"
: >"$data/DORI1.EQY"
: >"$data/DORI1.DIV"
cp "$data/PFHead.JUV" "$work/register.before"

# An X server on a display number it picks itself, and a window manager.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_ms=$(deadline 10000)
until [ -s "$work/display" ]; do
  kill -0 "${pids[0]}" 2>/dev/null || skip "no X server could be started: $(tail -n 1 "$work/xvfb.log")"
  [ "$(now)" -lt "$until_ms" ] || skip "the X server did not start within 10 s"
  sleep 0.02
done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ms=$(deadline 10000)
until xdotool get_num_desktops >/dev/null 2>&1; do  # the window manager's own property
  kill -0 "${pids[1]}" 2>/dev/null || skip "the window manager did not start"
  [ "$(now)" -lt "$until_ms" ] || skip "the window manager did not start within 10 s"
  sleep 0.02
done

# The name of the window that has the keyboard.
active() { xdotool getactivewindow getwindowname 2>/dev/null; }
# Waits until the window that has the keyboard is named as REGEX (within MS, 15 s by default).
wait_active() {
  local until_ms name
  until_ms=$(deadline "${2:-15000}")
  while :; do
    name=$(active)
    [[ "$name" =~ $1 ]] && return 0
    [ "$(now)" -lt "$until_ms" ] || fail "${3:-the keyboard did not come to \"$1\"}; it is in \"$name\""
    sleep 0.02
  done
}
key() { xdotool key --delay 30 "$@"; }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# SELECT, by its key; the main window's caption then names the selection.
select_portfolio() {
  local started until_ms
  wait_active '^VEMO PORTFOLIO MANAGER' 30000 "the program did not start"
  started=$(active)
  key alt+s
  until_ms=$(deadline 15000)
  while [ "$(active)" = "$started" ]; do
    [ "$(now)" -lt "$until_ms" ] || fail "SELECT did not select"
    sleep 0.02
  done
}

"$vemo" >"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
select_portfolio

# The keys that reached the hidden list: a name removed (its files offered for deletion), a name
# typed over. The next command must find the keyboard free: File, Backup.
stray_keys() { key Left Left space Return Left x Return; }
stray_keys
key alt+f b
wait_active '^BACKUP Portfolio Data Files$' 15000 "after SELECT the keys went to the hidden list"
shown 'Delete data files' && fail "a key reached the hidden list"

# Backup all files, Cancel at its question (its default): the keyboard is back in the window.
key Tab Tab Return
wait_active '^Copy all Files$'
key Escape
wait_active 'BACKUP Portfolio Data Files$' 15000 "after Cancel the keyboard was not back in the backup window"
# Backup all files again (it still has the keyboard), OK, then Enter on "completed".
key Return
wait_active '^Copy all Files$'
key shift+Tab Return
wait_active '^Backup/Restore$'
key Return
wait_active 'BACKUP Portfolio Data Files$' 15000 "after \"completed\" the keyboard was not back in the backup window"
key Escape
until_ms=$(deadline 15000)
while shown 'BACKUP Portfolio Data Files'; do
  [ "$(now)" -lt "$until_ms" ] || fail "Escape did not close the backup window"
  sleep 0.02
done
wait_active '^VEMO PORTFOLIO MANAGER' 15000 "the keyboard did not go back to the main window"

# Each window below blocks the main menus while it is up; Escape (or Ctrl+X) closes it, and then
# File, Backup opens the backup window.
menus_back() {
  sleep 0.3  # after a box has gone: once the program too counts the main window active
  key alt+f b
  wait_active '^BACKUP Portfolio Data Files$' 15000 "$1"
  key Escape
  wait_active '^VEMO PORTFOLIO MANAGER' 15000 "the keyboard did not go back to the main window"
}
# A window opened by a key: its progress box (if any) gone, the keyboard back in the main window.
opened() { sleep 0.4; wait_active '^VEMO PORTFOLIO MANAGER' 15000 "$1 did not open"; }
key F2
opened "the portfolio list"
key alt+f alt+f Escape Tab shift+Tab Escape
menus_back "after Alt+F twice and Escape the portfolio list took no key (Escape did not close it)"
key F5
opened "the entry window"
key alt+t alt+t Escape
xdotool type --delay 30 BHP
key Escape
wait_active '^Data Entry$' 15000 "after Alt+T twice and Escape the entry window took no typing (no question at Escape)"
sleep 0.3  # its Yes is a shortcut: once the program too counts the box active
key alt+y
menus_back "the entry window did not close at Yes"
key alt+r b  # Reports, Bank Account Balances
opened "the bank report"
key alt+t alt+t Escape ctrl+x
menus_back "after Alt+T twice and Escape Ctrl+X did not close the report"
# One letter of a disabled main menu, then the window's own keys.
key F2
opened "the portfolio list"
key alt+f alt+s
menus_back "after Alt+F the portfolio list's Alt+S (SELECT) did nothing"
key F5
opened "the entry window"
key alt+t Tab
xdotool type --delay 30 BHP
key Escape
wait_active '^Data Entry$' 15000 "after Alt+T and Tab the entry window took no typing (no question at Escape)"
sleep 0.3
key alt+y
menus_back "the entry window did not close at Yes"
key alt+r b
opened "the bank report"
key alt+t ctrl+x
menus_back "after Alt+T Ctrl+X did not close the report"

# The same keys again, then Exit: a list they changed would ask to be saved as it closes.
ended() {
  until_ms=$(deadline 15000)
  while kill -0 "$vemo_pid" 2>/dev/null; do
    [ "$(now)" -lt "$until_ms" ] || fail "the program did not end at Exit (a question is up)"
    sleep 0.02
  done
  wait "$vemo_pid" 2>/dev/null
}
stray_keys
key alt+f e
ended
unset 'pids[2]'

cmp -s "$work/register.before" "$data/PFHead.JUV" || fail "the register changed"
[ -e "$data/DORI1.EQY" ] && [ -e "$data/DORI1.DIV" ] || fail "the portfolio's files are gone"

# Duplicate's own button, its window opened while the synced folder of the dividends was away and
# a code change made meanwhile: refused while away; once the folder is back, the change is made
# in the dividends before the copy reads them, and said so, and the copy holds the new code.
sync="$work/Sync/vemo"
mkdir -p "$sync"
div() { printf ' %-6s%-8sD%-30s' "$1" "$2" Dividend; head -c 88 /dev/zero; printf '   '; head -c 8 /dev/zero; printf '7%14s' ''; }
{ div BHP 20040315; div BHP 20040915; } >"$sync/DORI1.DIV"
rm -f "$data/DORI1.DIV"
ln -s "$sync/DORI1.DIV" "$data/DORI1.DIV"
printf '%-6s%-30s %-3s%64s' BHP 'BHP Billiton' 000 '' >"$data/ASXCodes.lst"
mv "$sync" "$sync-away"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
wait_active '^Vemo Portfolio Manager$' 30000 "the start did not ask about the folder away"
key Tab Return  # Go On
select_portfolio
menu_tools() { key alt+t; sleep 0.3; key Right; sleep 0.3; key "$1"; }
menu_tools a
sleep 2  # the window is inside the main one: no name of its own to wait for
xdotool type --delay 40 BHP
key Tab
xdotool type --delay 40 BHPX
key Tab Return
wait_active '^Change Codes$'
key Return
wait_active '^Code Changed$'
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
menu_tools m
sleep 2
key Return  # Duplicate, into the first free portfolio
wait_active '^Duplicate Portfolio$' 15000 "Duplicate did not refuse while the folder was away"
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
mv "$sync-away" "$sync"
key Return  # Duplicate again, the window still open: its first look at the dividends makes the change
wait_active '^Code Changed$' 15000 "the change still to be made was not made before the copy"
key Return
wait_active '^Duplicate$'
key Return  # Yes to "Is this correct ?"
wait_active '^Duplicate Portfolio$'
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
[ "$(head -c 7 "$data/DORI2.DIV" | tail -c 6)" = "BHPX  " ] || fail "the copy holds the old code"
[ "$(head -c 7 "$sync/DORI1.DIV" | tail -c 6)" = "BHPX  " ] || fail "the dividends hold the old code"
[ -e "$data/.vemo-code-changes" ] && fail "the change is still kept as to be made"
key alt+f e
ended

# JUV.ini kept in the synced folder, which is there but does not hold it yet. The boxes of one
# title follow each other: each key waits for the box before it to go.
next_box() { sleep 0.5; wait_active "$1" 15000 "$2"; }
rm -f "$data/JUV.ini"
ln -s "$sync/JUV.ini" "$data/JUV.ini"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
wait_active '^Vemo Portfolio Manager$' 30000 "the start did not ask about the file still to come"
key Tab Return  # Go On
next_box '^Vemo Portfolio Manager$' "Go On did not ask whether the file is new"
key Return  # No, the default
wait_active '^Portfolio List$' 30000 "the list did not name the settings file it could not read"
key Return
wait_active '^VEMO PORTFOLIO MANAGER' 30000 "the program did not start"
started=$(active)
key alt+s
wait_active '^Select Portfolio$' 15000 "SELECT did not ask again whether the file is new"
key Return  # No, the default
next_box '^Select Portfolio$' "SELECT was not refused"
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
[ "$(active)" = "$started" ] || fail "a portfolio was selected without its settings file"
[ -e "$sync/JUV.ini" ] && fail "the settings file was made through the link without the user's word"
key alt+s
wait_active '^Select Portfolio$' 15000 "SELECT did not ask again whether the file is new"
key alt+y
until_ms=$(deadline 15000)
while [ "$(active)" = "$started" ] || [[ ! "$(active)" =~ ^VEMO\ PORTFOLIO\ MANAGER ]]; do
  [ "$(now)" -lt "$until_ms" ] || fail "Yes did not select; the keyboard is in \"$(active)\""
  sleep 0.02
done
[ "$(cat "$sync/JUV.ini" 2>/dev/null)" = "$(printf '[Portfolio]\nLastPF=1')" ] || fail "the new settings file holds more than the selection"
[ -L "$data/JUV.ini" ] || fail "the link was replaced"
key alt+f e
ended
echo "passed"
