# Goal reached with a hat to win: a brighter arpeggio that climbs twice and holds a chord.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/run.wav" 0.1 pluck C5 E5 G5 C6 E5 G5 C6 E6
sox -R -n -r 44100 -c 1 "$2/chord.wav" synth 0.8 pluck C6 synth 0.8 pluck mix E6 fade q 0.005 0.8 0.4
sox -R "$2/run.wav" "$2/chord.wav" "$2/fanfare.wav"
sox -R "$2/fanfare.wav" "$2/fanfare_tail.wav" pad 0 0.4 reverb 35
to_ogg "$2/fanfare_tail.wav" "$1" norm -4
