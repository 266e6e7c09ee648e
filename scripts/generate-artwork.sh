#!/usr/bin/env bash
# Builds the artwork generator and redraws the editor's images (assets/*.png), the program's
# icons (assets/icons/*.png) and the contact sheet (docs/contact-sheet.png). The PNGs are
# committed: a build never runs this.
# --check compares the committed files with what the generator draws now and changes nothing.
# QVARTWORK=path/to/qvartwork uses that build of the generator instead of building one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

# The typefaces, read from their files so that no font configuration takes part
# (fonts-dejavu-core and fonts-dejavu-extra, installed by scripts/install-deps.sh).
FONT_DIR=/usr/share/fonts/truetype/dejavu
FONT_REGULAR="$FONT_DIR/DejaVuSansCondensed.ttf"
FONT_BOLD="$FONT_DIR/DejaVuSansCondensed-Bold.ttf"
FONT_TITLE="$FONT_DIR/DejaVuSans-Bold.ttf"

if [ -z "${QVARTWORK:-}" ]; then
  if [ ! -f "$BUILD/build.ninja" ]; then
    bash "$ROOT/scripts/configure.sh"
  fi
  bash "$ROOT/scripts/install-deps.sh"
  ninja -C "$BUILD" -j1 qvartwork
  QVARTWORK="$BUILD/tools/qvartwork"
fi

"$QVARTWORK" \
  --font-regular "$FONT_REGULAR" --font-bold "$FONT_BOLD" --font-title "$FONT_TITLE" \
  --root "$ROOT" "$@"
