# Pick 2: the same pluck a third higher.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/pick2.wav" synth 0.12 pluck 830 fade q 0.003 0.12 0.06
to_ogg "$2/pick2.wav" "$1" norm -6
