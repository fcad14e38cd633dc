# Pick 1: a short pluck as an item lands in its panel place.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/pick1.wav" synth 0.12 pluck 660 fade q 0.003 0.12 0.06
to_ogg "$2/pick1.wav" "$1" norm -6
