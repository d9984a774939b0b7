#!/bin/sh
# Runs inside the chroot as an ordinary user: a private Xvfb with openbox,
# xterm reading what is typed into a file, the installed panel clicked with
# xdotool. Writes the text xterm received to $HOME/typed.
set -eu
export DISPLAY=:7 HOME="$HOME" LANG=C.UTF-8
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
sleep 1
xterm -geometry 60x6+700+500 -e sh -c 'stty -echo; cat > "$HOME/typed"' &
for _ in $(seq 100); do xdotool search --class xterm >/dev/null 2>&1 && break; sleep 0.2; done
sleep 1
lanmo >"$HOME/lanmo.log" 2>&1 &

# The panel: our window of 356 x 237.
panel=""
for _ in $(seq 150); do
  for w in $(xdotool search --onlyvisible --class lanmo 2>/dev/null); do
    if xdotool getwindowgeometry "$w" | grep -q "Geometry: 356x237"; then panel=$w; fi
  done
  [ -n "$panel" ] && break
  sleep 0.2
done
[ -n "$panel" ] || { echo "no panel"; cat "$HOME/lanmo.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$panel")"
sleep 2 # the dictionary loads

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
stroke() { # x y dx dy in pad coordinates
  set -- $((X + 3 + $1)) $((Y + 48 + $2)) "$3" "$4"
  xdotool mousemove "$1" "$2" mousedown 1
  for _ in $(seq 20); do xdotool mousemove_relative -- $(($3 / 20)) $(($4 / 20)); sleep 0.01; done
  xdotool mouseup 1
  sleep 0.3
}

# Stroke 一, its first candidate, Return.
click 17 96
click 205 94
click 246 8
# Handwriting: 十, its first candidate, Return.
click 278 35
stroke 40 90 100 0
stroke 90 40 0 100
sleep 6 # the service's first answer loads the model
click 203 95
click 246 8
sleep 1
echo "panel $panel at $X,$Y; focus on $(xdotool getwindowfocus getwindowname)"
xwd -root -silent > "$HOME/screen.xwd"
