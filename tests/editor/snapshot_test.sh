#!/usr/bin/env bash
# The snapshot tool end to end: PNG files of the editor's size for each mode, the scale option,
# and exit code 2 with a message for bad arguments.
set -euo pipefail
TOOL="$1"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from the PNG signature and IHDR chunk.
png_size() {
  local head
  head="$(od -An -tx1 -N24 "$1" | tr -d ' \n')"
  [ "${head:0:16}" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG"
  echo "$((16#${head:32:8}))x$((16#${head:40:8}))"
}

check() { # expected-size file args...
  local expected="$1" file="$OUT/$2"; shift 2
  "$TOOL" --out "$file" "$@" > /dev/null || fail "qvsnapshot $* exited with $?"
  [ "$(png_size "$file")" = "$expected" ] || fail "$file is $(png_size "$file"), expected $expected"
}

check 525x312 default.png
check 525x312 link.png fStereoModeButton=0 fLinkModeButton=1 fFeedbackLeft=0.4
check 525x312 sync.png --tempo 98.5 --timesig 6/8 fDelaySyncButton=1 fDelayLeft=0.5
check 525x312 about.png --about
check 1050x624 double.png --scale 2

cmp -s "$OUT/default.png" "$OUT/link.png" && fail "link mode draws the same picture as the default"
cmp -s "$OUT/default.png" "$OUT/about.png" && fail "the about panel draws nothing"

for bad in "--out" "--out x.png fNoSuchParameter=1" "--out x.png fDelayLeft=abc" "--out x.png --timesig 6" \
           "--out x.png --tempo -3" "--out x.png --scale 9" "fDelayLeft=0.5" "--out x.png stray"; do
  set +e
  # shellcheck disable=SC2086
  message="$(cd "$OUT" && "$TOOL" $bad 2>&1 >/dev/null)"
  code=$?
  set -e
  [ "$code" -eq 2 ] || fail "'$bad' exited with $code, expected 2"
  [[ "$message" == qvsnapshot:* ]] || fail "'$bad' gave no message"
done
[ ! -e "$OUT/x.png" ] || fail "a rejected command wrote a file"
echo "snapshot tool: all checks passed"
