#!/usr/bin/env bash
# Builds the artwork generator and redraws the editor's images (assets/*.png, and the same at
# twice the size for high-density screens in assets/2x/*.png) and the program's icons
# (assets/icons/*.png), then draws the contact sheet (docs/contact-sheet.png) from the real
# editor with qvsnapshot. The PNGs are committed: a build never runs this.
# --check compares the committed files with what would be drawn now and changes nothing.
# QVARTWORK=path/to/qvartwork and QVSNAPSHOT=path/to/qvsnapshot use those builds instead of
# building them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

# The typefaces, read from their files so that no font configuration takes part
# (fonts-dejavu-core and fonts-dejavu-extra, installed by scripts/install-deps.sh).
FONT_DIR=/usr/share/fonts/truetype/dejavu
FONT_REGULAR="$FONT_DIR/DejaVuSansCondensed.ttf"
FONT_BOLD="$FONT_DIR/DejaVuSansCondensed-Bold.ttf"
FONT_TITLE="$FONT_DIR/DejaVuSans-Bold.ttf"

if [ -z "${QVARTWORK:-}" ] || [ -z "${QVSNAPSHOT:-}" ]; then
  if [ ! -f "$BUILD/build.ninja" ]; then
    bash "$ROOT/scripts/configure.sh"
  fi
  bash "$ROOT/scripts/install-deps.sh"
  ninja -C "$BUILD" -j1 qvartwork qvsnapshot
  QVARTWORK="${QVARTWORK:-$BUILD/tools/qvartwork}"
  QVSNAPSHOT="${QVSNAPSHOT:-$BUILD/tools/qvsnapshot}"
fi

status=0
"$QVARTWORK" \
  --font-regular "$FONT_REGULAR" --font-bold "$FONT_BOLD" --font-title "$FONT_TITLE" \
  --root "$ROOT" "$@" || status=$?

# The editor draws the new images only once it is built with them: in check mode the sheet is
# compared as the current build draws it.
SHEET="$ROOT/docs/contact-sheet.png"
if [ "${1:-}" = "--check" ]; then
  DRAWN="$(mktemp --suffix=.png)"
  trap 'rm -f "$DRAWN"' EXIT
  "$QVSNAPSHOT" --contact-sheet --out "$DRAWN" >/dev/null
  if cmp -s "$DRAWN" "$SHEET"; then
    echo "the contact sheet is up to date"
  else
    echo "differs from the editor's drawing: $SHEET; run scripts/generate-artwork.sh"
    status=1
  fi
else
  "$QVSNAPSHOT" --contact-sheet --out "$SHEET" >/dev/null
  echo "wrote $SHEET"
fi
exit $status
