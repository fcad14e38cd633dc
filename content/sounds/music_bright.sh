# A livelier loop for the cities: square-ish lead and a walking bass, 32 beats at
# 0.3 s (9.6 s), F - Dm - Bb - C.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
melody "$work/bright_lead.wav" 0.3 pluck \
  A4 C5 F5 C5  A4 C5 D5 -   D5 F5 A5 F5  D5 - C5 -  \
  Bb4 D5 F5 D5  C5 Bb4 A4 -  G4 C5 E5 G5  F5 - C5 -
melody "$work/bright_bass.wav" 0.3 triangle \
  F2 - C3 -  F2 - A2 -   D2 - A2 -  D2 - F2 -  \
  Bb1 - F2 -  Bb1 - D2 -  C2 - G2 -  C2 - E2 -
sox -R -m -v 0.55 "$work/bright_lead.wav" -v 0.35 "$work/bright_bass.wav" "$work/bright.wav"
to_ogg "$work/bright.wav" "$out" remix 1 1 norm -3
