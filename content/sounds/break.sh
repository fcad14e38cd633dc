# Break: a dry crack of noise that falls away, for objects breaking into shards.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/break.wav" synth 0.3 whitenoise vol 0.5 highpass 1800 fade q 0.002 0.3 0.26
to_ogg "$2/break.wav" "$1" norm -8
