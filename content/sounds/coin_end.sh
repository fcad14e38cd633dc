# The last coin: one ringing ping that falls a fifth.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/ping.wav" 0.14 sine E7 A6
sox -R "$2/ping.wav" "$2/ping_tail.wav" pad 0 0.3 reverb 25
to_ogg "$2/ping_tail.wav" "$1" norm -6
