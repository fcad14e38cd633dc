# Key: a bright metallic clink as a key sticks to the magnet.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/clink.wav" synth 0.3 sine 2637 sine 3951 fade q 0.002 0.3 0.26
to_ogg "$2/clink.wav" "$1" norm -8
