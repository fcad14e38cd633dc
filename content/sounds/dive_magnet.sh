# Magnet: a soft plunk and a short bubbling as the magnet drops into the water.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/plunk.wav" synth 0.4 sine 420-140 fade q 0.005 0.4 0.3
sox -R -n -r 44100 -c 1 "$2/bubbles.wav" synth 0.4 pinknoise bandpass 900 300 tremolo 18 80 fade q 0.05 0.4 0.2 vol 0.5
sox -R -m "$2/plunk.wav" "$2/bubbles.wav" "$2/dive.wav"
to_ogg "$2/dive.wav" "$1" norm -8
