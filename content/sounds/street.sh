# Street ambience, an 8 s loop: distant traffic rumble with a slow swell.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/street.wav" synth 8 brownnoise lowpass 500 tremolo 0.25 30 vol 0.5
to_ogg "$work/street.wav" "$out" remix 1 1 fade h 0.02 8 0.02 norm -12
