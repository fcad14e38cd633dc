# Mixer: a motor whirr rising and falling.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/mixer.wav" synth 1.0 sawtooth 140-220 lowpass 900 tremolo 30 30 fade q 0.1 1.0 0.3
to_ogg "$2/mixer.wav" "$1" norm -10
