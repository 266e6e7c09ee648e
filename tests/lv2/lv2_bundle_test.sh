#!/usr/bin/env bash
# The built LV2 bundle as lilv sees it: found, loadable, named, filed as a delay, stereo.
set -u
BUNDLE="$1"
URI="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUNDLE" "$WORK/"
# The system bundles describe the plug-in classes.
export LV2_PATH="$WORK:/usr/lib/lv2"
failures=0
total=0
check() {
    total=$((total + 1))
    if ! grep -q -- "$1" <<<"$2"; then echo "FAIL: expected '$1'"; failures=$((failures + 1)); fi
}

listed="$(lv2ls 2>&1)"
check "^$URI\$" "$listed"
info="$(lv2info "$URI" 2>&1)"
total=$((total + 1))
if [ $? -ne 0 ] || [ -z "$info" ]; then echo "FAIL: lv2info"; failures=$((failures + 1)); fi
check "Name: *QV-Delay ZT" "$info"
check "Class: *Delay Plugin" "$info"
check "Author: *Quorvane" "$info"
check "http://lv2plug.in/ns/ext/state#interface" "$info"
ports="$(grep -c 'http://lv2plug.in/ns/lv2core#AudioPort' <<<"$info")"
total=$((total + 1))
[ "$ports" -eq 4 ] || { echo "FAIL: $ports audio ports, expected 4"; failures=$((failures + 1)); }

# The bundle against the LV2 vocabularies (lv2-dev's schemas), with no error.
mapfile -t schemas < <(dpkg -L lv2-dev 2>/dev/null | grep '^/usr/lib/lv2/.*\.ttl$')
total=$((total + 1))
if [ ${#schemas[@]} -eq 0 ]; then
    echo "FAIL: no LV2 schemas from lv2-dev"; failures=$((failures + 1))
else
    validation="$(sord_validate "${schemas[@]}" "$WORK/$(basename "$BUNDLE")"/*.ttl 2>&1)"
    if ! grep -q '^Found 0 errors' <<<"$validation"; then
        echo "FAIL: sord_validate:"; grep -A4 '^error' <<<"$validation" | head -n 40
        grep '^Found' <<<"$validation"
        failures=$((failures + 1))
    fi
fi

echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
