#!/usr/bin/env bash
# Runs a build of the program for another platform (the Windows build under
# wine, say) on every golden case and every stop, and checks that it gives
# the same bytes, messages and exit statuses as the reference build of this
# machine, and that later runs in one folder replace rating.txt.
#
# Usage: platform_cases.sh SOURCE_DIR REFERENCE_PROGRAM PROGRAM [ARG...]
#   PROGRAM [ARG...] is the command that runs the build under test, e.g.
#   `wine build-win/rating.exe`; the report names are appended to it.
# Cases named in $KNOWN_DIFFERENCES (blank-separated folder names of golden
# cases) are reported and not counted as failures while they differ; one
# that no longer differs is a failure, so that the list is kept short.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 SOURCE_DIR REFERENCE_PROGRAM PROGRAM [ARG...]" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
reference=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
# The runs change folder: files named in the command are made absolute.
program=()
for word in "$@"; do
  if [ -e "$word" ]; then word=$(cd "$(dirname "$word")" && pwd)/$(basename "$word"); fi
  program+=("$word")
done
known=" ${KNOWN_DIFFERENCES:-} "

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rating-platform.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
passed=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs PROGRAM in folder $1 with the given arguments; leaves its standard
# output in $1.out (outside the folder) and its exit status in $status.
run_in() {
  local dir=$1
  shift
  status=0
  (cd "$dir" && "${program[@]}" "$@") >"$dir.out" 2>"$dir.err" || status=$?
}

# --- golden cases: the table, byte for byte
golden() {
  local folder=$1 newer=$2 older=$3
  local dir=$scratch/golden-$(echo "$folder" | tr / -)
  mkdir "$dir"
  cp "$source_dir/$folder/rating.ini" "$source_dir/$folder/$newer" "$source_dir/$folder/$older" "$dir/"
  head -c 5000 /dev/zero | tr '\0' x >"$dir/rating.txt"  # longer than the table
  run_in "$dir" "$newer" "$older"
  local name=${folder#tests/golden/}
  local problem=""
  [ "$status" -eq 0 ] || problem="exit status $status"
  [ ! -s "$dir.out" ] || problem="$problem; printed $(head -c 200 "$dir.out")"
  cmp -s "$dir/rating.txt" "$source_dir/$folder/expected-rating.txt" || problem="$problem; table differs"
  [ "$(ls "$dir" | wc -l)" -eq 4 ] || problem="$problem; stray files: $(ls "$dir" | tr '\n' ' ')"
  if [[ "$known" == *" $name "* ]]; then
    if [ -n "$problem" ]; then
      echo "known difference: $folder ($problem)"
    else
      fail "$folder no longer differs: take it off KNOWN_DIFFERENCES"
    fi
  elif [ -n "$problem" ]; then
    fail "$folder: $problem"
  else
    passed=$((passed + 1))
  fi
}

golden examples/worked turn8.rep turn7.rep
golden examples/season turn15.rep turn14.rep
for folder in "$source_dir"/tests/golden/*/; do
  golden "tests/golden/$(basename "$folder")" new.rep old.rep
done

# --- stops: one message, the exit status of the reference build, and the
# folder exactly as it was
crlf() { printf '%s\r\n' "$@"; }
report() {  # game turn rows...
  local game=$1 turn=$2
  shift 2
  crlf "Trevix VANT $game Turn $turn" "Orders due Friday" "" "Players: $#" "" \
    "Status of Players" "Name  Values" "----  ------" "$@" "End of report"
}
rows=("Ann  1  1  1  1  1  1  1" "Bob  2  2  2  2  2  2  2")
stop_case=0

# stop WHAT ARGS... -- FILE=CONTENT-FILE... : runs both builds on the case.
stop() {
  local what=$1
  shift
  local args=()
  while [ "$1" != "--" ]; do
    args+=("$1")
    shift
  done
  shift
  stop_case=$((stop_case + 1))
  local base=$scratch/stop-$stop_case
  local ref=$base-reference test=$base-test
  mkdir "$ref"
  local entry
  for entry in "$@"; do cp "$scratch/inputs/${entry#*=}" "$ref/${entry%%=*}"; done
  crlf "previous table, must survive" >"$ref/rating.txt"
  cp -a "$ref" "$test"
  local reference_status=0
  (cd "$ref" && "$reference" "${args[@]}") >"$ref.out" 2>/dev/null || reference_status=$?
  run_in "$test" "${args[@]}"
  local problem=""
  cmp -s "$ref.out" "$test.out" ||
    problem="message $(od -An -c "$test.out" | head -c 120) instead of $(od -An -c "$ref.out" | head -c 120)"
  [ "$status" -eq "$reference_status" ] ||
    problem="$problem; exit status $status instead of $reference_status"
  [ "$reference_status" -ne 0 ] || problem="$problem; the reference build did not stop"
  diff -r "$ref" "$test" >/dev/null || problem="$problem; the folder changed"
  if [ -n "$problem" ]; then fail "stop '$what': $problem"; else passed=$((passed + 1)); fi
}

mkdir "$scratch/inputs"
(
  cd "$scratch/inputs"
  crlf "%N %R" >ini
  crlf "; only a comment" >comment-ini
  report G1 8 "${rows[@]}" >r8
  report G1 7 "${rows[@]}" >r7
  report g1 7 "${rows[@]}" >r7-lower
  { crlf "Trevix VANT G1 no turn here"; tail -n +2 r7; } >no-turn
  { crlf "Trevix VANT G2 no turn"; tail -n +2 r7; } >other-game-no-turn
  crlf "Trevix VANT G1 Turn 7" "" "" "Gamers: 2" >no-players
  sed '/^Bob/,$d' r7 >truncated
  { printf '\r\n'; cat r7; } >no-marker
  crlf junk >junk
  head -c 5000 /dev/zero >nul-bytes
  : >empty
  head -c 100000 /dev/urandom >random
  report G 2 "Ann  1  1  1  1  1  1  1" >good
)

stop "no rating.ini" n.rep o.rep -- n.rep=r8 o.rep=r7
stop "no rating.ini and no reports" n.rep o.rep --
stop "no template" n.rep o.rep -- rating.ini=comment-ini n.rep=r8 o.rep=r7
stop "missing new report" n.rep o.rep -- rating.ini=ini
stop "bad new before missing old" n.rep o.rep -- rating.ini=ini n.rep=junk
stop "missing old report" n.rep o.rep -- rating.ini=ini n.rep=r8
stop "old without marker" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=no-marker
stop "games differ in case" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=r7-lower
stop "other game without Turn" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=other-game-no-turn
stop "old without Turn" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=no-turn
stop "same file twice" n.rep n.rep -- rating.ini=ini n.rep=r8
stop "swapped" o.rep n.rep -- rating.ini=ini n.rep=r8 o.rep=r7
stop "old without Players:" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=no-players
stop "old ends inside its table" n.rep o.rep -- rating.ini=ini n.rep=r8 o.rep=truncated
stop "file names are data" %s%n%x.rep o.rep -- rating.ini=ini
stop "a report that is a directory" . o.rep -- rating.ini=ini
stop "NUL bytes" n.rep o.rep -- rating.ini=ini n.rep=good o.rep=nul-bytes
stop "empty report" n.rep o.rep -- rating.ini=ini n.rep=empty o.rep=good
stop "random bytes" n.rep o.rep -- rating.ini=ini n.rep=random o.rep=good

# rating.txt is a directory: "Cannot open output file." on both.
dir=$scratch/output-directory
mkdir -p "$dir/rating.txt"
cp "$scratch/inputs/ini" "$dir/rating.ini"
cp "$scratch/inputs/r8" "$dir/n.rep"
cp "$scratch/inputs/r7" "$dir/o.rep"
run_in "$dir" n.rep o.rep
if [ "$(cat "$dir.out")" = "Cannot open output file." ] && [ "$status" -eq 1 ] &&
  [ "$(ls "$dir" | wc -l)" -eq 4 ]; then
  passed=$((passed + 1))
else
  fail "rating.txt as a directory: status $status, printed $(cat "$dir.out")"
fi

# --- the usage banner: the same bytes on standard output and error
dir=$scratch/banner
mkdir "$dir"
run_in "$dir" only.rep
(cd "$dir" && "$reference" only.rep) >"$dir.reference-out" 2>"$dir.reference-err"
if cmp -s "$dir.out" "$dir.reference-out" && cmp -s "$dir.err" "$dir.reference-err" &&
  [ "$status" -eq 2 ]; then
  passed=$((passed + 1))
else
  fail "the banner differs from the reference build's (status $status)"
fi

# --- a second and a third run in one folder replace rating.txt
dir=$scratch/repeated
mkdir "$dir"
cp "$source_dir"/examples/worked/{rating.ini,turn7.rep,turn8.rep} "$dir/"
report G17 9 "Ann  1  1  1  1  1  1  1" >"$dir/turn9.rep"
for step in "turn8.rep turn7.rep worked" "turn9.rep turn8.rep other" "turn8.rep turn7.rep worked"; do
  read -r newer older want <<<"$step"
  run_in "$dir" "$newer" "$older"
  same=no
  cmp -s "$dir/rating.txt" "$source_dir/examples/worked/expected-rating.txt" && same=yes
  if [ "$status" -ne 0 ] || [ -s "$dir.out" ] || [ "$(ls "$dir" | wc -l)" -ne 5 ] ||
    { [ "$want" = worked ] && [ $same = no ]; } || { [ "$want" = other ] && [ $same = yes ]; }; then
    fail "run $newer $older in a used folder: status $status, $(cat "$dir.out") files: $(ls "$dir" | tr '\n' ' ')"
  else
    passed=$((passed + 1))
  fi
done

echo "platform cases: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
