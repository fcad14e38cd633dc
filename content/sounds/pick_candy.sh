# Candy: a soft upward blip.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/blip.wav" synth 0.15 sine 500-1400 fade q 0.005 0.15 0.08
to_ogg "$2/blip.wav" "$1" norm -6
