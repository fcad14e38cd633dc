# Kitchen ambience, an 8 s loop: low extractor hum, a simmering hiss and a few soft
# clinks of pans and plates.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
sox -R -n -r 44100 -c 1 "$work/hum.wav" synth 8 brownnoise synth 8 sine mix 100 lowpass 300 vol 0.3
sox -R -n -r 44100 -c 1 "$work/hiss.wav" synth 8 pinknoise highpass 2500 tremolo 0.7 40 vol 0.05
melody "$work/clinks.wav" 1.0 sine - G6 - - E7 - C7 -
sox -R "$work/clinks.wav" "$work/clinks_soft.wav" vol 0.15 reverb 30
sox -R -m "$work/hum.wav" "$work/hiss.wav" "$work/clinks_soft.wav" "$work/kitchen.wav" trim 0 8
to_ogg "$work/kitchen.wav" "$out" remix 1 1 fade h 0.02 8 0.02 norm -9
