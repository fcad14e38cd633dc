# Task done: a soft rising three-note chime as a task of the build's list is struck out.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/n1.wav" synth 0.18 sine 784 fade q 0.005 0.18 0.12
sox -R -n -r 44100 -c 1 "$2/n2.wav" synth 0.18 sine 988 fade q 0.005 0.18 0.12
sox -R -n -r 44100 -c 1 "$2/n3.wav" synth 0.4 sine 1175 sine 2350 fade q 0.005 0.4 0.3
sox -R "$2/n1.wav" "$2/n2.wav" "$2/n3.wav" "$2/chime.wav"
to_ogg "$2/chime.wav" "$1" norm -10
