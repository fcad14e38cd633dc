# A tutorial hint appears: two soft rising bell notes.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
melody "$2/tutor.wav" 0.12 pluck E5 B5
sox -R "$2/tutor.wav" "$2/tutor_tail.wav" pad 0 0.3 reverb 30
to_ogg "$2/tutor_tail.wav" "$1" norm -8
