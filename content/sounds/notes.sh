# Helpers shared by the sound recipes. Each recipe is run as
#   bash <recipe>.sh <output.ogg> <scratch folder>
# and writes one OGG file with sox.

# melody <out.wav> <beat seconds> <voice> <note|->...
# One note per beat ("-" rests); each note rings for the beat and fades out.
melody() {
  local out="$1" beat="$2" voice="$3"
  shift 3
  local parts=() i=0 note
  for note in "$@"; do
    local part="$out.$i.wav"
    if [ "$note" = "-" ]; then
      sox -R -n -r 44100 -c 1 "$part" trim 0 "$beat"
    else
      sox -R -n -r 44100 -c 1 "$part" synth "$beat" "$voice" "$note" fade q 0.005 "$beat" 0.06
    fi
    parts+=("$part")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}

# chords <out.wav> <seconds per chord> <chord>...   chord = "C3:E3:G3"
# A soft sine pad, one chord after another.
chords() {
  local out="$1" length="$2"
  shift 2
  local parts=() i=0 chord
  for chord in "$@"; do
    local part="$out.$i.wav" args=() first=1 note
    for note in ${chord//:/ }; do
      if [ $first -eq 1 ]; then args+=(synth "$length" sine "$note"); first=0
      else args+=(synth "$length" sine mix "$note"); fi
    done
    sox -R -n -r 44100 -c 1 "$part" "${args[@]}" fade h 0.05 "$length" 0.05
    parts+=("$part")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}

# to_ogg <in.wav> <out.ogg> [extra sox -R effects...]: stereo 44.1 kHz, modest quality.
to_ogg() {
  local in="$1" out="$2"
  shift 2
  sox -R "$in" -r 44100 -c 2 -C 3 "$out" "$@"
}
