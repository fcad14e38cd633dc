# Talk blip: two quick rising chirps, as when the location character starts to speak.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
sox -R -n -r 44100 -c 1 "$2/blip1.wav" synth 0.06 sine 520:780 fade q 0.004 0.06 0.03
sox -R -n -r 44100 -c 1 "$2/blip2.wav" synth 0.08 sine 600:940 fade q 0.004 0.08 0.04
sox -R "$2/blip1.wav" "$2/blip2.wav" "$2/talk_blip.wav" pad 0 0.02
to_ogg "$2/talk_blip.wav" "$1" norm -8
