# Coins counted: a quick ticking of high pings, a 0.4 s loop.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/ticks.wav" 0.1 sine E7 B6 E7 B6
to_ogg "$2/ticks.wav" "$1" vol 0.6 norm -10
