# Bonus picked: two quick rising chimes.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/a.wav" synth 0.12 sine 880 fade q 0.005 0.12 0.06
sox -R -n -r 44100 -c 1 "$2/b.wav" synth 0.22 sine 1320 fade q 0.005 0.22 0.14
sox "$2/a.wav" "$2/b.wav" "$2/bonus.wav"
to_ogg "$2/bonus.wav" "$1" norm -6
