# Griddle: a short sizzle of filtered noise.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/fry.wav" synth 0.9 pinknoise highpass 2500 tremolo 23 60 fade q 0.02 0.9 0.3
to_ogg "$2/fry.wav" "$1" norm -10
