# Grater: three scratchy strokes.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/stroke.wav" synth 0.12 whitenoise bandpass 3500 800 fade q 0.01 0.12 0.05
sox -R "$2/stroke.wav" "$2/stroke.wav" "$2/stroke.wav" "$2/cut.wav"
to_ogg "$2/cut.wav" "$1" norm -10
