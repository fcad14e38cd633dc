# Whoosh: filtered noise that swells and fades.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/whoosh.wav" synth 0.45 pinknoise bandpass 900 1.2q fade t 0.2 0.45 0.25
to_ogg "$2/whoosh.wav" "$1" norm -6
