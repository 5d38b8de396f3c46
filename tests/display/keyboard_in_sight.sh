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
#    its Yes makes the file, empty but for the selection, where the link leads;
#  - SELECT of a portfolio whose trades owe a code change, made then or lost and told, with Enter
#    at the box that follows: that portfolio is selected, and the list shown again selects it again;
#    so too with F2, the arrow and Alt+S typed straight on, the change owed before F2 (the list
#    hidden, or closed and loaded afresh): no box comes up as the list opens to take those keys.
#  - F5 with the trades of the portfolio selected lost meanwhile (owing a code change): "n", Down and
#    Return reaching the loss question as it shows keep the loss; its No pressed once the box has
#    been seen lets it go (the answer that throws work away is held back a moment as a box shows,
#    so each step that gives it presses it once the box lets it be).
#  - trades lost and kept with no copy in the backup folder: each later start asks of them again
#    before the main window, and Enter keeps them lost;
#  - the list the start opens closed with Escape, then F2, Up and Alt+S typed straight on before
#    any SELECT, a portfolio's trades lost meanwhile: no box comes up as the list opens again; the
#    portfolio asked for is selected, and the loss told after, kept;
#  - the restore window opened with a copy of lost trades put back meanwhile, lacking what the
#    backup holds and owing a code change: once the boxes that come up as it opens are answered,
#    the restore window has the keyboard (it stayed in the main window, whose menus it blocks).
# The register is the same, byte for byte, at the end, and the program ends without a question.
# Every wait is for what the step needs (a window with the keyboard, the menus drawn as enabled or
# as blocked, a menu open, a window's picture changed), with a deadline a loaded machine does not
# reach; none is a pause of a fixed length. A failure names the step, what it waited for and what
# it saw.
# Usage: keyboard_in_sight.sh PATH-TO-VEMO. Exit 0 passed, 1 failed, 77 not run (no X server).
set -u

vemo=${1:?the program to run}
step_now="starting"
# STEP...: the step now taken, named where it fails.
step() { step_now="$*"; }
skip() { echo "not run: $*"; exit 77; }
fail() {
  echo "FAILED at step \"$step_now\": $*"
  if [ -n "${DISPLAY:-}" ]; then
    echo "  the window manager's active window: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
    echo "  the keyboard's window: \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\""
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  shown: /'
    [ -n "${VEMO_DISPLAY_SHOT:-}" ] && xwd -root -silent >"$VEMO_DISPLAY_SHOT" 2>/dev/null
  fi
  exit 1
}

for tool in Xvfb openbox xdotool xwd od; do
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
until_ms=$(deadline 60000)
until [ -s "$work/display" ]; do
  kill -0 "${pids[0]}" 2>/dev/null || skip "no X server could be started: $(tail -n 1 "$work/xvfb.log")"
  [ "$(now)" -lt "$until_ms" ] || skip "the X server did not start within 60 s"
  sleep 0.02
done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ms=$(deadline 60000)
until xdotool get_num_desktops >/dev/null 2>&1; do  # the window manager's own property
  kill -0 "${pids[1]}" 2>/dev/null || skip "the window manager did not start"
  [ "$(now)" -lt "$until_ms" ] || skip "the window manager did not start within 60 s"
  sleep 0.02
done

# A wait's deadline: long enough for a machine loaded with other work.
WAIT=60000
# The window that has the keyboard: the window manager's active window, where the server has put
# the input focus too (its id; empty while the two differ), and its name.
window_now() {
  local a f
  a=$(xdotool getactivewindow 2>/dev/null) && f=$(xdotool getwindowfocus 2>/dev/null) && [ "$a" = "$f" ] && echo "$a"
}
active() { local w; w=$(window_now) && [ -n "$w" ] && xdotool getwindowname "$w" 2>/dev/null; }
# Waits until the window that has the keyboard is named as REGEX (within MS) and, where NOT is
# given, is another window than the one of id NOT.
wait_active() {
  local until_ms name w
  until_ms=$(deadline "${2:-$WAIT}")
  while :; do
    w=$(window_now)
    name=$([ -n "$w" ] && xdotool getwindowname "$w" 2>/dev/null)
    [[ -n "$w" && "$name" =~ $1 && "$w" != "${4:-}" ]] && return 0
    [ "$(now)" -lt "$until_ms" ] || fail "${3:-the keyboard did not come to \"$1\"}; waited for \"$1\", saw \"$name\""
    sleep 0.02
  done
}
key() { xdotool key --delay 30 "$@"; }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# The picture of the top ROWS rows of window ID (all of it for 0), as a checksum.
picture() {
  local f="$work/picture.xwd" size colours line
  xwd -silent -id "$1" >"$f" 2>/dev/null || return 1
  read -r size < <(od -An -tu4 --endian=big -N4 "$f")
  read -r line < <(od -An -tu4 --endian=big -j48 -N4 "$f")
  read -r colours < <(od -An -tu4 --endian=big -j76 -N4 "$f")
  if [ "$2" -gt 0 ]; then
    tail -c +$((size + colours * 12 + 1)) "$f" | head -c $((line * $2)) | md5sum
  else
    tail -c +$((size + colours * 12 + 1)) "$f" | md5sum
  fi
}
# The main window's menu bar, as drawn while no window blocks the menus (taken after SELECT).
BAR_ROWS=22
bar() { picture "$main" "$BAR_ROWS"; }
# The main window's menu bar as drawn once it has settled (twice the same), in $settled_bar; WHEN
# named where it does not settle.
settled() {
  local first="" drawn until_ms
  until_ms=$(deadline "$WAIT")
  until drawn=$(bar) && [ -n "$drawn" ] && [ "$drawn" = "$first" ]; do
    first=$drawn
    [ "$(now)" -lt "$until_ms" ] || fail "the menu bar did not settle $1"
    sleep 0.05
  done
  settled_bar=$drawn
}
# Waits until the main window has the keyboard and its menu bar is drawn as enabled ("enabled":
# the program counts the main window active and its menus back) or as blocked by a window inside
# it ("blocked": that window is open).
wait_menus() {
  local until_ms drawn
  wait_active '^VEMO PORTFOLIO MANAGER' "$WAIT" "$2"
  until_ms=$(deadline "$WAIT")
  while :; do
    drawn=$(bar)
    if [ "$1" = enabled ]; then [ "$drawn" = "$bar_enabled" ] && return 0
    else [ -n "$drawn" ] && [ "$drawn" != "$bar_enabled" ] && return 0; fi
    [ "$(now)" -lt "$until_ms" ] || fail "$2; waited for the menus drawn as $1, saw them drawn otherwise"
    sleep 0.05
  done
}
# The program's windows shown but the main one (its open menus among them).
popups() { xdotool search --onlyvisible --pid "$vemo_pid" 2>/dev/null | grep -vx "$main" | sort | tr '\n' ' '; }
# Waits until the program shows a window that was not among BEFORE (a menu opened).
wait_popup() {
  local until_ms now_shown w
  until_ms=$(deadline "$WAIT")
  while :; do
    now_shown=$(popups)
    for w in $now_shown; do
      [[ " $1 " == *" $w "* ]] || return 0
    done
    [ "$(now)" -lt "$until_ms" ] || fail "$2; waited for a menu to open, saw the windows \"$now_shown\" as before"
    sleep 0.02
  done
}

# A question's answer that throws work away is held back a moment as its box shows: KEYS pressed
# in the box of id BOX till it takes them (it goes), each press given the time it takes.
press_till_taken() {
  local tries until_ms
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    key $2
    until_ms=$(deadline 700)
    while [[ " $(popups) " == *" $1 "* ]] && [ "$(now)" -lt "$until_ms" ]; do sleep 0.02; done
    [[ " $(popups) " == *" $1 "* ]] || return 0
  done
  fail "the box did not take \"$2\"; pressed $tries times"
}
# Waits until the box of id BOX draws the answer it holds back as one to press: its picture, once
# drawn, changes. Where it never does within 3 s, it was drawn so already.
wait_answerable() {
  local first="" drawn until_ms
  until_ms=$(deadline "$WAIT")
  until drawn=$(picture "$1" 0) && [ -n "$drawn" ] && [ "$drawn" = "$first" ]; do
    first=$drawn
    [ "$(now)" -lt "$until_ms" ] || fail "the box was never drawn"
    sleep 0.02
  done
  until_ms=$(deadline 3000)
  while [ "$(picture "$1" 0)" = "$first" ] && [ "$(now)" -lt "$until_ms" ]; do sleep 0.02; done
}

# SELECT, by its key; the main window's caption then names the selection. The menu bar then drawn
# is the one of menus enabled.
select_portfolio() {
  local started until_ms
  step "SELECT"
  wait_active '^VEMO PORTFOLIO MANAGER' 90000 "the program did not start"
  started=$(active)
  key alt+s
  until_ms=$(deadline "$WAIT")
  while [ "$(active)" = "$started" ]; do
    [ "$(now)" -lt "$until_ms" ] || fail "SELECT did not select; waited for the caption to change from \"$started\", saw \"$(active)\""
    sleep 0.02
  done
  main=$(window_now)
  settled "after SELECT"
  bar_enabled=$settled_bar
}

"$vemo" >"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
select_portfolio

# The keys that reached the hidden list: a name removed (its files offered for deletion), a name
# typed over. The next command must find the keyboard free: File, Backup.
stray_keys() { key Left Left space Return Left x Return; }
step "keys after SELECT, then File, Backup"
stray_keys
key alt+f b
wait_active '^BACKUP Portfolio Data Files$' "$WAIT" "after SELECT the keys went to the hidden list"
shown 'Delete data files' && fail "a key reached the hidden list"

# Backup all files, Cancel at its question (its default): the keyboard is back in the window.
step "Backup all files, Cancel"
key Tab Tab Return
wait_active '^Copy all Files$'
key Escape
wait_active 'BACKUP Portfolio Data Files$' "$WAIT" "after Cancel the keyboard was not back in the backup window"
# Backup all files again (it still has the keyboard), OK, then Enter on "completed".
step "Backup all files, OK"
key Return
wait_active '^Copy all Files$'
wait_answerable "$(window_now)"
key shift+Tab Return
wait_active '^Backup/Restore$'
key Return
wait_active 'BACKUP Portfolio Data Files$' "$WAIT" "after \"completed\" the keyboard was not back in the backup window"
step "Escape in the backup window"
key Escape
until_ms=$(deadline "$WAIT")
while shown 'BACKUP Portfolio Data Files'; do
  [ "$(now)" -lt "$until_ms" ] || fail "Escape did not close the backup window"
  sleep 0.02
done
wait_active '^VEMO PORTFOLIO MANAGER' "$WAIT" "the keyboard did not go back to the main window"

# Each window below blocks the main menus while it is up; Escape (or Ctrl+X) closes it, and once
# the menus are back, File, Backup opens the backup window.
menus_back() {
  step "$2"
  wait_menus enabled "$1"
  key alt+f b
  wait_active '^BACKUP Portfolio Data Files$' "$WAIT" "$1"
  key Escape
  wait_menus enabled "the keyboard did not go back to the main window"
}
# A window opened inside the main one by KEYS: its progress box (if any) gone, the keyboard back
# in the main window, whose menus it blocks.
opened() {
  step "$1"
  shift
  key "$@"
  wait_menus blocked "$step_now did not open"
}
opened "the portfolio list (F2)" F2
key alt+f alt+f Escape Tab shift+Tab Escape
menus_back "after Alt+F twice and Escape the portfolio list took no key (Escape did not close it)" "the portfolio list, Alt+F twice, Escape"
opened "the entry window (F5)" F5
step "the entry window, Alt+T twice, Escape, typing, Escape"
key alt+t alt+t Escape
xdotool type --delay 30 BHP
key Escape
wait_active '^Data Entry$' "$WAIT" "after Alt+T twice and Escape the entry window took no typing (no question at Escape)"
press_till_taken "$(window_now)" alt+y
menus_back "the entry window did not close at Yes" "Yes to the entry window's question"
opened "the bank report (Reports, Bank Account Balances)" alt+r b
key alt+t alt+t Escape ctrl+x
menus_back "after Alt+T twice and Escape Ctrl+X did not close the report" "the bank report, Alt+T twice, Escape, Ctrl+X"
# One letter of a disabled main menu, then the window's own keys.
opened "the portfolio list (F2)" F2
key alt+f alt+s
menus_back "after Alt+F the portfolio list's Alt+S (SELECT) did nothing" "the portfolio list, Alt+F, Alt+S"
opened "the entry window (F5)" F5
step "the entry window, Alt+T, Tab, typing, Escape"
key alt+t Tab
xdotool type --delay 30 BHP
key Escape
wait_active '^Data Entry$' "$WAIT" "after Alt+T and Tab the entry window took no typing (no question at Escape)"
press_till_taken "$(window_now)" alt+y
menus_back "the entry window did not close at Yes" "Yes to the entry window's question"
opened "the bank report (Reports, Bank Account Balances)" alt+r b
key alt+t ctrl+x
menus_back "after Alt+T Ctrl+X did not close the report" "the bank report, Alt+T, Ctrl+X"

# The same keys again, then Exit: a list they changed would ask to be saved as it closes.
ended() {
  until_ms=$(deadline "$WAIT")
  while kill -0 "$vemo_pid" 2>/dev/null; do
    [ "$(now)" -lt "$until_ms" ] || fail "the program did not end at Exit (a question is up); waited for it to end, saw \"$(active)\" with the keyboard"
    sleep 0.02
  done
  wait "$vemo_pid" 2>/dev/null
}
step "the keys after SELECT again, then Exit"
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
step "the start with the synced folder away"
wait_active '^Vemo Portfolio Manager$' 90000 "the start did not ask about the folder away"
key Tab Return  # Go On
select_portfolio
# The item of LETTER in the menu right of Tools, its window opened inside the main one (the main
# window's picture changed once the menus have gone).
menu_tools() {
  local before picture_before until_ms drawn
  step "$2"
  wait_menus enabled "the menus were not back for $2"
  before=$(popups)
  picture_before=$(picture "$main" 0)
  key alt+t
  wait_popup "$before" "Alt+T did not open the Tools menu"
  local tools
  tools=$(popups)
  key Right
  wait_popup "$tools" "Right did not open the menu after Tools"
  key "$1"
  until_ms=$(deadline "$WAIT")
  while :; do
    drawn=$(picture "$main" 0)
    [ "$(popups)" = "$before" ] && [ -n "$(window_now)" ] && [ "$(window_now)" = "$main" ] \
      && [ -n "$drawn" ] && [ "$drawn" != "$picture_before" ] && break
    [ "$(now)" -lt "$until_ms" ] || fail "$2 did not open; waited for the menus to close and the window to show in the main one, saw the windows \"$(popups)\" and the keyboard in \"$(active)\""
    sleep 0.05
  done
}
menu_tools a "Change Codes"
step "a code changed: BHP to BHPX"
xdotool type --delay 40 BHP
key Tab
xdotool type --delay 40 BHPX
key Tab Return
wait_active '^Change Codes$'
key Return
wait_active '^Code Changed$'
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
menu_tools m "Duplicate"
step "Duplicate while the folder is away"
key Return  # Duplicate, into the first free portfolio
wait_active '^Duplicate Portfolio$' "$WAIT" "Duplicate did not refuse while the folder was away"
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
mv "$sync-away" "$sync"
step "Duplicate once the folder is back"
key Return  # Duplicate again, the window still open: its first look at the dividends makes the change
wait_active '^Code Changed$' "$WAIT" "the change still to be made was not made before the copy"
key Return
wait_active '^Duplicate$'
key Return  # Yes to "Is this correct ?"
wait_active '^Duplicate Portfolio$'
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
[ "$(head -c 7 "$data/DORI2.DIV" | tail -c 6)" = "BHPX  " ] || fail "the copy holds the old code"
[ "$(head -c 7 "$sync/DORI1.DIV" | tail -c 6)" = "BHPX  " ] || fail "the dividends hold the old code"
[ -e "$data/.vemo-code-changes" ] && fail "the change is still kept as to be made"
step "Exit"
key alt+f e
ended

# JUV.ini kept in the synced folder, which is there but does not hold it yet. The boxes of one
# title follow each other: each key waits for another box than the one it was pressed in.
# KEYS pressed in the box that has the keyboard, then the next box named as REGEX (MESSAGE where
# it does not come).
next_box() {
  local box
  box=$(window_now)
  key $1
  wait_active "$2" "$WAIT" "$3" "$box"
}
rm -f "$data/JUV.ini"
ln -s "$sync/JUV.ini" "$data/JUV.ini"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
step "the start with the settings file still to come"
wait_active '^Vemo Portfolio Manager$' 90000 "the start did not ask about the file still to come"
next_box "Tab Return" '^Vemo Portfolio Manager$' "Go On did not ask whether the file is new"
key Return  # No, the default
wait_active '^Portfolio List$' "$WAIT" "the list did not name the settings file it could not read"
key Return
wait_active '^VEMO PORTFOLIO MANAGER' 90000 "the program did not start"
started=$(active)
step "SELECT, No at whether the settings file is new"
key alt+s
wait_active '^Select Portfolio$' "$WAIT" "SELECT did not ask again whether the file is new"
next_box Return '^Select Portfolio$' "SELECT was not refused"  # No, the default
key Return
wait_active '^VEMO PORTFOLIO MANAGER'
[ "$(active)" = "$started" ] || fail "a portfolio was selected without its settings file"
[ -e "$sync/JUV.ini" ] && fail "the settings file was made through the link without the user's word"
step "SELECT, Yes at whether the settings file is new"
key alt+s
wait_active '^Select Portfolio$' "$WAIT" "SELECT did not ask again whether the file is new"
press_till_taken "$(window_now)" alt+y
until_ms=$(deadline "$WAIT")
while [ "$(active)" = "$started" ] || [[ ! "$(active)" =~ ^VEMO\ PORTFOLIO\ MANAGER ]]; do
  [ "$(now)" -lt "$until_ms" ] || fail "Yes did not select; waited for the main window to name the selection, saw \"$(active)\""
  sleep 0.02
done
# The title may name the selection a moment before the settings file is written.
until_ms=$(deadline "$WAIT")
until [ "$(cat "$sync/JUV.ini" 2>/dev/null)" = "$(printf '[Portfolio]\nLastPF=1')" ]; do
  [ "$(now)" -lt "$until_ms" ] || fail "the new settings file holds more than the selection: $(cat "$sync/JUV.ini" 2>&1)"
  sleep 0.05
done
[ -L "$data/JUV.ini" ] || fail "the link was replaced"
step "Exit"
key alt+f e
ended

# SELECT of a portfolio whose trades owe a code change, made then, or lost and told: the portfolio
# asked for is selected, and the list shown again highlights it, so that its SELECT selects it again
# (a message box's close, or the list shown again, gave the earlier one back).
# Portfolio 2 is the duplicate made above; its trades, and portfolio 1's, empty till now, take a buy.
rm -f "$data/JUV.ini"
printf '[Portfolio]\r\nLastPF=1\r\n' >"$data/JUV.ini"
buy() { printf ' %-6s%-8sB%-30s' BHPX 20030801 Buy; head -c 126 /dev/zero; printf '7%19s' ''; }
buy >"$data/DORI2.EQY"
buy >"$data/DORI1.EQY"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
select_portfolio
# The number SELECT wrote as the selection.
selected() { sed -n 's/^LastPF=\([0-9]*\).*/\1/p' "$data/JUV.ini"; }
[ "$(selected)" = 1 ] || fail "the start's SELECT did not select portfolio 1"
# The list (F2), KEY to portfolio N, then Alt+S: the box titled BOX (Enter closes it), then the
# main window, the selection portfolio N; F2 and Alt+S again select it again. Owed while the list
# is open, or, AHEAD, before F2, with F2, KEY and Alt+S typed straight on.
select_owing() {
  local n=$1 what=$2 keys=$3 box=$4 ahead=${5:-}
  if [ -n "$ahead" ]; then
    owe
    step "F2, $keys and Alt+S typed straight on, SELECT of portfolio $n, $what"
    key F2 $keys alt+s
  else
    opened "the portfolio list (F2), $what" F2
    owe
    step "SELECT of portfolio $n, $what"
    key $keys alt+s
  fi
  wait_active "^$box\$" "$WAIT" "SELECT did not tell \"$box\""
  key Return
  wait_menus enabled "the keyboard did not go back to the main window after \"$box\" (a SELECT dropped leaves the list open)"
  [ "$(selected)" = "$n" ] || fail "portfolio $(selected) was selected, not portfolio $n"
  opened "the portfolio list shown again (F2), $what" F2
  step "SELECT again, $what"
  key alt+s
  wait_menus enabled "SELECT again did not select"
  [ "$(selected)" = "$n" ] || fail "the list shown again selected portfolio $(selected), not portfolio $n"
}
select_first() {
  opened "the portfolio list (F2), back to portfolio 1" F2
  step "SELECT of portfolio 1"
  key Up alt+s
  wait_menus enabled "SELECT of portfolio 1 did not select"
  [ "$(selected)" = 1 ] || fail "portfolio $(selected) was selected, not portfolio 1"
}
owe() { printf 'DORI2.EQY,BHPX,BHPY\r\n' >"$data/.vemo-code-changes"; }
select_owing 2 "the change owed by its trades made" Down 'Code Changed'
[ "$(head -c 7 "$data/DORI2.EQY" | tail -c 6)" = "BHPY  " ] || fail "the change owed was not made"
select_first
owe() { printf 'DORI2.EQY,BHPY,BHPX\r\n' >"$data/.vemo-code-changes"; }
select_owing 2 "the change owed by its trades made, the list hidden" Down 'Code Changed' ahead
[ "$(head -c 7 "$data/DORI2.EQY" | tail -c 6)" = "BHPX  " ] || fail "the change owed was not made"
select_first
owe() { rm -f "$data/DORI2.EQY"; printf 'DORI2.EQY,BHPX,BHPZ\r\n' >"$data/.vemo-code-changes"; }
select_owing 2 "its trades owing a change lost" Down 'Select Portfolio'
# Portfolio 1's trades lost owing a change, the list closed: F2 loads it afresh.
opened "the portfolio list (F2), to close it" F2
step "Escape in the portfolio list"
key Escape
wait_menus enabled "Escape did not close the portfolio list"
owe() { rm -f "$data/DORI1.EQY"; printf 'DORI1.EQY,BHPX,BHPW\r\n' >"$data/.vemo-code-changes"; }
select_owing 1 "its trades owing a change lost, the list closed" Up 'Select Portfolio' ahead
step "Exit"
key alt+f e
ended

# F5 with the trades of the portfolio selected lost (and owing a code change) meanwhile: the loss
# question comes up as the entry window opens, and takes keys typed on for that window; "n", Down
# and Return reaching it as it shows give the Yes that keeps the loss, never the No that lets it go. A portfolio 3 whose
# trades hold a buy, selected at the start.
lost() { grep -qx "lost-missing $1" "$data/.vemo-left-empty"; }
{
  head -c 124 "$data/PFHead.JUV"
  printf '%-39s %-10s%-10s\0\0' Income DORI3.EQY DORI3.DIV Yield DORI4.EQY DORI4.DIV
  tail -c +249 "$data/PFHead.JUV"
} >"$work/PFHead.new" && mv "$work/PFHead.new" "$data/PFHead.JUV"
buy >"$data/DORI3.EQY"
buy >"$data/DORI4.EQY"
: >"$data/DORI3.DIV"
: >"$data/DORI4.DIV"
printf '[Portfolio]\r\nLastPF=3\r\n' >"$data/JUV.ini"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
# Portfolios 1 and 2's trades, lost above with no copy in the backup folder, are asked about
# again by each start, before the main window; Enter keeps them lost.
asked_again() {
  step "the start, asked again of $1"
  wait_active '^Vemo Portfolio Manager$' 90000 "the start did not ask again of $1"
  press_till_taken "$(window_now)" Return
}
asked_again "the trades lost that no copy holds"
select_portfolio
[ "$(selected)" = 3 ] || fail "the start's SELECT did not select portfolio 3"
step "F5, n, Down and Return typed straight on, the trades lost"
rm -f "$data/DORI3.EQY"
printf 'DORI3.EQY,BHPX,BHPV\r\n' >"$data/.vemo-code-changes"
key F5
wait_active '^Vemo Portfolio Manager$' "$WAIT" "F5 did not ask about the trades lost"
key n Down Return  # as the box shows, as keys typed ahead reach it
wait_menus blocked "the entry window did not open"
lost DORI3.EQY || fail "keys typed on for the entry window let the loss go"
step "Escape in the entry window"
key Escape
wait_menus enabled "Escape did not close the entry window"
# The same with portfolio 4, its trades lost owing a change, its No pressed once the box has been
# seen: the loss is let go.
opened "the portfolio list (F2), to portfolio 4" F2
step "SELECT of portfolio 4"
key Down alt+s
wait_menus enabled "SELECT of portfolio 4 did not select"
[ "$(selected)" = 4 ] || fail "portfolio $(selected) was selected, not portfolio 4"
step "F5, the trades lost, No once the loss question has been seen"
rm -f "$data/DORI4.EQY"
printf 'DORI4.EQY,BHPX,BHPV\r\n' >"$data/.vemo-code-changes"
key F5
wait_active '^Vemo Portfolio Manager$' "$WAIT" "F5 did not ask about the trades lost"
press_till_taken "$(window_now)" alt+n
wait_menus blocked "the entry window did not open"
lost DORI4.EQY && fail "No did not let the loss go"
step "Escape in the entry window"
key Escape
wait_menus enabled "Escape did not close the entry window"
step "Exit"
key alt+f e
ended

# The list the start opens, closed with Escape, then F2, Up and Alt+S typed straight on before any
# SELECT, portfolio 4's trades lost meanwhile: the list opened again asks nothing as it loads (a
# box coming up then took those keys), and the SELECT selects portfolio 3, then tells the loss,
# which Enter keeps.
buy >"$data/DORI4.EQY"
"$vemo" >>"$work/vemo.log" 2>&1 &
pids+=($!)
vemo_pid=$!
asked_again "the trades lost that no copy holds"
step "the start, Escape in the portfolio list"
wait_active '^VEMO PORTFOLIO MANAGER' 90000 "the program did not start"
main=$(window_now)
# The menus drawn as blocked by the list, then as enabled once Escape has closed it.
settled "with the list open"
blocked=$settled_bar
key Escape
until_ms=$(deadline "$WAIT")
while [ "$(bar)" = "$blocked" ]; do
  [ "$(now)" -lt "$until_ms" ] || fail "Escape did not close the portfolio list"
  sleep 0.05
done
settled "once the list closed"
bar_enabled=$settled_bar
rm -f "$data/DORI4.EQY"
step "F2, Up and Alt+S typed straight on, portfolio 4's trades lost since the start"
key F2 Up alt+s
wait_active '^Select Portfolio$' "$WAIT" "the SELECT did not tell the loss"
key Return
wait_menus enabled "the keyboard did not go back to the main window after the loss was told"
[ "$(selected)" = 3 ] || fail "portfolio $(selected) was selected, not portfolio 3"
lost DORI4.EQY || fail "keys typed on for the list let the loss go"
# A copy of portfolio 4's trades put back meanwhile, owing a code change, is taken as the restore
# window opens, told in boxes that come up before the window manager has given it the keyboard: once
# they are answered, the keys go to the restore window, never to the main window under it.
step "Restore Data From Backup, a copy of portfolio 4's trades put back meanwhile"
printf 'DORI4.EQY,BHPX,BHPV\r\n' >"$data/.vemo-code-changes"
[ -d "$HOME/vemowin/pfbak" ] || fail "no backup folder at $HOME/vemowin/pfbak"
{ buy; buy | sed 's/20030801/20030901/'; } >"$HOME/vemowin/pfbak/DORI4.EQY"  # the backup's copy holds more
buy >"$data/DORI4.EQY"
key alt+f r
boxes='^(Code Changed|Vemo Portfolio Manager)$'
wait_active "$boxes" "$WAIT" "the restore window told nothing of the copy put back"
for _ in 1 2 3; do
  [[ "$(active)" =~ $boxes ]] || break
  wait_answerable "$(window_now)"
  key Return
  sleep 0.5
done
wait_active '^RESTORE Portfolio Data Files$' "$WAIT" "after the boxes the keyboard was not in the restore window"
step "Escape in the restore window"
key Escape
wait_menus enabled "Escape did not close the restore window"
step "Exit"
key alt+f e
ended
echo "passed"
