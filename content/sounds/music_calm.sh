# A calm loop for menus and quiet places: plucked pentatonic melody over a sine pad,
# 32 beats at 0.4 s (12.8 s), C - Am - F - G.
set -euo pipefail
. "$(dirname "$0")/notes.sh"
out="$1" work="$2"
melody "$work/calm_lead.wav" 0.4 pluck \
  E4 G4 A4 G4  E4 - D4 C4   A3 C4 E4 D4  C4 - A3 -  \
  F4 A4 C5 A4  G4 F4 - E4   D4 G4 B4 A4  G4 - D4 -
chords "$work/calm_pad.wav" 3.2 C3:E3:G3 A2:C3:E3 F2:A2:C3 G2:B2:D3
sox -R -m -v 0.5 "$work/calm_lead.wav" -v 0.12 "$work/calm_pad.wav" "$work/calm.wav"
to_ogg "$work/calm.wav" "$out" remix 1 1 norm -3
