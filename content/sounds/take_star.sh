# Star: a bright two-tone chime as a star reaches its slot.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/star.wav" synth 0.35 sine 1320 sine 1980 fade q 0.005 0.35 0.25
to_ogg "$2/star.wav" "$1" norm -8
