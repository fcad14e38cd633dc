# Button click: a short, bright tick.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/click.wav" synth 0.05 sine 1800 fade q 0.001 0.05 0.04
to_ogg "$2/click.wav" "$1" norm -6
