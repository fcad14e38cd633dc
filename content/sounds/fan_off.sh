# The fan switched off: the hum sinks and the air dies away over a second.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/hum.wav" synth 1.2 sine 110-40 vol 0.2
sox -R -n -r 44100 -c 1 "$work/air.wav" synth 1.2 pinknoise bandpass 700 500 vol 0.3
sox -R -m "$work/hum.wav" "$work/air.wav" "$work/off.wav" fade q 0.01 1.2 1.0
to_ogg "$work/off.wav" "$out" norm -10
