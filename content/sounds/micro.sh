# Microwave: a hum and a bell.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/hum.wav" synth 0.6 sine 120 fade q 0.05 0.6 0.1
melody "$2/bell.wav" 0.3 sine E6
sox -R "$2/hum.wav" "$2/bell.wav" "$2/micro.wav"
to_ogg "$2/micro.wav" "$1" norm -10
