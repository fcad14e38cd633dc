# Pick 3: the same pluck a fifth higher.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/pick3.wav" synth 0.12 pluck 990 fade q 0.003 0.12 0.06
to_ogg "$2/pick3.wav" "$1" norm -6
