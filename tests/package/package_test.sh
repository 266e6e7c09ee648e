#!/usr/bin/env bash
# The Debian package as a user's system would have it: unpacked into a throwaway root (it has no
# maintainer scripts, so that is all dpkg would do), then every format loaded from there by a
# host, the programs run, the man pages, desktop entry and icons checked, and lintian's verdict.
#   package_test.sh DEB PLUGIN_HOST_TEST VST2PROBE LV2_URI
set -u
DEB="$1" HOST_TEST="$2" PROBE="$3" URI="$4"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ROOT="$WORK/root"
passed=0 failed=0
check() { # description command...
  local what="$1"; shift
  if "$@" >"$WORK/out" 2>&1; then
    passed=$((passed + 1)); echo "ok   $what"
  else
    failed=$((failed + 1)); echo "FAIL $what"; sed 's/^/     /' "$WORK/out" | tail -20
  fi
}

if [ ! -f "$DEB" ]; then
  echo "FAIL no package at $DEB (scripts/package.sh makes it)"; echo "0 passed, 1 failed"; exit 1
fi

dpkg-deb -x "$DEB" "$ROOT" && dpkg-deb -e "$DEB" "$WORK/control"
check "no maintainer scripts: unpacking is the whole install" \
  test "$(ls "$WORK/control" | tr '\n' ' ')" = "control md5sums "
check "every file matches its md5sum" bash -c "cd '$ROOT' && md5sum --quiet -c '$WORK/control/md5sums'"
check "section sound, dependencies from the binaries" \
  bash -c "grep -qx 'Section: sound' '$WORK/control/control' && grep -q '^Depends: .*libc6 (>= .*libstdc++6' '$WORK/control/control'"

# Plug-ins, each from where the package puts it, in a real host path.
check "lv2ls finds the plug-in under usr/lib/lv2" bash -c "LV2_PATH='$ROOT/usr/lib/lv2' lv2ls | grep -qx '$URI'"
check "lv2info reads its name and ports" \
  bash -c "LV2_PATH='$ROOT/usr/lib/lv2' lv2info '$URI' | grep -q 'Name: *QV-Delay ZT'"
check "the VST 2.4 probe passes on usr/lib/vst/QV-Delay ZT.so" "$PROBE" "$ROOT/usr/lib/vst/QV-Delay ZT.so"
# Installed, the LV2 folder also holds the factory presets, which JUCE's LV2 host lists as its
# programs: that the plug-in's bundle lists none of its own is checked on the build alone.
check "JUCE's hosting loads the installed VST3 and LV2 and they sound like the installed qvrender" \
  "$HOST_TEST" --vst3 "$ROOT/usr/lib/vst3/QV-Delay ZT.vst3" --lv2 "$ROOT/usr/lib/lv2/QV-Delay ZT.lv2" \
  --lv2-uri "$URI" --renderer "$ROOT/usr/bin/qvrender" \
  --gtest_filter=-Formats/HostedEditor.*:*OffersTheBankOf128Programs/LV2

# The factory presets beside the plug-ins.
check "lilv lists the factory presets from usr/lib/lv2" \
  bash -c "LV2_PATH='$ROOT/usr/lib/lv2' lv2info '$URI' | grep -q '^[[:space:]]*Dotted Eighth Ping-Pong\$'"
check "VST3 presets in usr/share/vst3/presets/Quorvane/QV-Delay ZT" \
  test "$(ls "$ROOT/usr/share/vst3/presets/Quorvane/QV-Delay ZT/"*.vstpreset | wc -l)" -ge 24
check "the VST 2.4 probe loads the installed .fxp and .fxb" \
  "$PROBE" "$ROOT/usr/lib/vst/QV-Delay ZT.so" --presets "$ROOT/usr/share/qv-delay-zt/presets/vst2"
check "qvrender loads an installed program file" "$ROOT/usr/bin/qvrender" --demo 0.2 --out "$WORK/slap.wav" \
  --load-program "$ROOT/usr/share/qv-delay-zt/presets/renderer/Slapback.qvp"

# The programs and what a desktop shows of them.
check "qvrender --help runs from usr/bin" bash -c "'$ROOT/usr/bin/qvrender' --help | grep -q '^usage: qvrender'"
check "qvrender renders from usr/bin" "$ROOT/usr/bin/qvrender" --demo 0.2 --out "$WORK/demo.wav" fDelayLeft=0.1
check "the Standalone is usr/bin/qv-delay-zt, an executable" test -x "$ROOT/usr/bin/qv-delay-zt"
for page in qvrender qv-delay-zt; do
  check "man -l renders $page(1) without warnings" bash -c \
    "out=\$(MANWIDTH=80 man --warnings -E UTF-8 -l '$ROOT/usr/share/man/man1/$page.1.gz' 2>&1 >/dev/null) && [ -z \"\$out\" ] || { echo \"\$out\"; false; }"
done
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$ROOT/usr/share/applications/qv-delay-zt.desktop"
check "the desktop entry starts usr/bin/qv-delay-zt with the package's icon" bash -c \
  "grep -qx 'Exec=qv-delay-zt' '$ROOT/usr/share/applications/qv-delay-zt.desktop' && grep -qx 'Icon=qv-delay-zt' '$ROOT/usr/share/applications/qv-delay-zt.desktop'"
icons=0
for icon in "$ROOT"/usr/share/icons/hicolor/*/apps/qv-delay-zt.png; do
  size="$(basename "$(dirname "$(dirname "$icon")")")"
  check "icon $size is a PNG of that size" bash -c "file '$icon' | grep -q 'PNG image data, ${size/x/ x }'"
  icons=$((icons + 1))
done
check "icons from 16x16 to 256x256" test "$icons" -ge 5 -a -f "$ROOT/usr/share/icons/hicolor/16x16/apps/qv-delay-zt.png" \
  -a -f "$ROOT/usr/share/icons/hicolor/256x256/apps/qv-delay-zt.png"

# lintian: errors and warnings fail; the overrides in debian/ carry a reason each.
check "lintian reports no error and no warning" bash -c \
  "out=\$(lintian '$DEB' 2>&1); rc=\$?; echo \"\$out\"; [ \$rc -eq 0 ] && ! grep -q '^[EW]:' <<<\"\$out\""

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
