# Goal reached: a rising major arpeggio.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/goal.wav" 0.12 pluck C5 E5 G5 C6
sox -R "$2/goal.wav" "$2/goal_tail.wav" pad 0 0.4 reverb 30
to_ogg "$2/goal_tail.wav" "$1" norm -4
