# Coins: two quick high pings.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/coin.wav" 0.09 sine B6 E7
sox -R "$2/coin.wav" "$2/coin_tail.wav" pad 0 0.15 reverb 20
to_ogg "$2/coin_tail.wav" "$1" norm -6
