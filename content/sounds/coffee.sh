# Coffee maker: gurgling drips.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/drip.wav" 0.07 sine C5 - G4 - E5 - C5 A4
to_ogg "$2/drip.wav" "$1" reverb 15 norm -10
