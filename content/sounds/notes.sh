# Helpers shared by the sound recipes. Each recipe is run as
#   bash <recipe>.sh <output.ogg> <scratch folder>
# and writes one OGG file with sox.

# sequence <out.wav> <part maker> <item>...: runs "<part maker> <part.wav> <item>" for
# each item and joins the parts in order.
sequence() {
  local out="$1" maker="$2"
  shift 2
  local parts=() i=0 item
  for item in "$@"; do
    "$maker" "$out.$i.wav" "$item"
    parts+=("$out.$i.wav")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}

# melody <out.wav> <beat seconds> <voice> <note|->...
# One note per beat ("-" rests); each note rings for the beat and fades out.
melody() {
  beat="$2" voice="$3"
  local out="$1"
  shift 3
  sequence "$out" melody_note "$@"
}
melody_note() {
  if [ "$2" = "-" ]; then
    sox -R -n -r 44100 -c 1 "$1" trim 0 "$beat"
  else
    sox -R -n -r 44100 -c 1 "$1" synth "$beat" "$voice" "$2" fade q 0.005 "$beat" 0.06
  fi
}

# chords <out.wav> <seconds per chord> <chord>...   chord = "C3:E3:G3"
# A soft sine pad, one chord after another.
chords() {
  chord_length="$2"
  local out="$1"
  shift 2
  sequence "$out" chord_part "$@"
}
chord_part() {
  local args=() mode="" note
  for note in ${2//:/ }; do
    args+=(synth "$chord_length" sine $mode "$note")
    mode=mix
  done
  sox -R -n -r 44100 -c 1 "$1" "${args[@]}" fade h 0.05 "$chord_length" 0.05
}

# to_ogg <in.wav> <out.ogg> [extra sox -R effects...]: stereo 44.1 kHz, modest quality.
to_ogg() {
  local in="$1" out="$2"
  shift 2
  sox -R "$in" -r 44100 -c 2 -C 3 "$out" "$@"
}
