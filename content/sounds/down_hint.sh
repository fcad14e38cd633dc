# The panel hint button's nod: two soft wooden ticks.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/down_hint_a.wav" synth 0.04 sine 1300 fade q 0.001 0.04 0.03
sox -R -n -r 44100 -c 1 "$2/down_hint_b.wav" synth 0.05 sine 980 fade q 0.001 0.05 0.04 pad 0.06 0
sox -R "$2/down_hint_a.wav" "$2/down_hint_b.wav" "$2/down_hint.wav"
to_ogg "$2/down_hint.wav" "$1" norm -8
