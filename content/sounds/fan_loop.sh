# A fan spinning: a 2 s loop of airy noise beating at the blades' speed over a low motor hum.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/air.wav" synth 2 pinknoise bandpass 900 600 tremolo 16 60 vol 0.4
sox -R -n -r 44100 -c 1 "$work/hum.wav" synth 2 sine 110 vol 0.15
sox -R -m "$work/air.wav" "$work/hum.wav" "$work/fan.wav"
to_ogg "$work/fan.wav" "$out" fade h 0.01 2 0.01 norm -10
