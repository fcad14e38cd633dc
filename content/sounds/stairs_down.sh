# Stairs going down: a wooden rumble that slides into the floor, with four soft steps.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/rumble.wav" synth 1.4 brownnoise lowpass 400 fade q 0.05 1.4 0.6 vol 0.6
melody "$work/steps.wav" 0.3 triangle C3 A2 F2 D2
sox -R "$work/steps.wav" "$work/steps_soft.wav" lowpass 900 vol 0.5
sox -R -m "$work/rumble.wav" "$work/steps_soft.wav" "$work/stairs.wav" trim 0 1.4
to_ogg "$work/stairs.wav" "$out" norm -6
