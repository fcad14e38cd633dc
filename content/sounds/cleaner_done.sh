# A spot cleaned through: a bright glassy sparkle falling to a chime.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/clean.wav" 0.07 pluck G6 E6 C6 G5 C6
sox -R "$2/clean.wav" "$2/clean_tail.wav" pad 0 0.5 reverb 45
to_ogg "$2/clean_tail.wav" "$1" norm -5
