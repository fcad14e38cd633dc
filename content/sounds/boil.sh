# Pot: low bubbles.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/boil.wav" 0.08 sine G3 C4 A3 D4 B3 E4
to_ogg "$2/boil.wav" "$1" tremolo 12 40 norm -10
