# Firework pop: a dull thump under a crackle of noise that dies away quickly.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/firework_thump.wav" synth 0.5 sine 70:40 fade q 0.005 0.5 0.45
sox -R -n -r 44100 -c 1 "$2/firework_crackle.wav" synth 0.7 whitenoise lowpass 3000 tremolo 23 90 fade q 0.01 0.7 0.6
sox -R -m "$2/firework_thump.wav" "$2/firework_crackle.wav" "$2/firework_pop.wav"
to_ogg "$2/firework_pop.wav" "$1" norm -6
