# Aquarium ambience, an 8 s loop: the pump's low hum and a steady trickle of bubbles.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/hum.wav" synth 8 sine 110 vol 0.15
sox -R -n -r 44100 -c 1 "$work/trickle.wav" synth 8 pinknoise bandpass 1200 500 tremolo 9 70 vol 0.4
sox -R -m "$work/hum.wav" "$work/trickle.wav" "$work/aqua.wav"
to_ogg "$work/aqua.wav" "$out" remix 1 1 fade h 0.02 8 0.02 norm -14
