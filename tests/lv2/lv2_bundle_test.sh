#!/usr/bin/env bash
# The built LV2 bundles as lilv sees them: the plug-in found, loadable, named, filed as a delay,
# stereo; its presets those of the presets bundle alone; both bundles valid.
#   lv2_bundle_test.sh BUNDLE URI PRESETS_BUNDLE
set -u
BUNDLE="$1"
URI="$2"
PRESETS="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUNDLE" "$PRESETS" "$WORK/"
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

# A release's LV2 version is even in both numbers (odd ones mark development builds).
version="$(sed -n 's/^\tlv2:\(minor\|micro\)Version \([0-9]*\) ;$/\2/p' "$WORK/$(basename "$BUNDLE")/dsp.ttl" | tr '\n' ' ')"
total=$((total + 1))
read -r minor micro <<<"$version"
if [ -z "${micro:-}" ] || [ $((minor % 2)) -ne 0 ] || [ $((micro % 2)) -ne 0 ] || [ "$minor" -lt 2 ]; then
    echo "FAIL: LV2 version '$version', expected an even minor and micro version"
    failures=$((failures + 1))
fi

# lv2info lists a plug-in's presets by label: the factory presets of the presets bundle, one file
# each, and none of JUCE's ("Default" for most programs).
labels="$(awk '/^\tPresets:/ { on = 1; next } on && /^\t +[^ ]/ { print; next } { on = 0 }' <<<"$info")"
presets="$(grep -c . <<<"$labels")"
files="$(find "$WORK/$(basename "$PRESETS")" -name '*.ttl' ! -name manifest.ttl | wc -l)"
total=$((total + 1))
if [ "$presets" -ne 27 ] || [ "$files" -ne 27 ] || grep -q 'Default' <<<"$labels"; then
    echo "FAIL: $presets presets listed, $files preset files, expected the 27 factory presets of each"
    failures=$((failures + 1))
fi

# Both bundles against the LV2 vocabularies (lv2-dev's schemas), with no error but one kind: the
# vocabulary gives port properties to ports only, while hosts (jalv, Ardour) read a parameter's
# toggled, enumeration and notAutomatic the same way, so our parameters carry them.
parameter_properties() {
    awk '/^error:/ { e = $0; getline s; getline p; getline o
                     if (e ~ /not in domain <http:\/\/lv2plug.in\/ns\/lv2core#Port>/ && s ~ /:p[0-9][0-9]$/ &&
                         p ~ /lv2core#portProperty$/) tolerated++
                     else print e "\n" s "\n" p "\n" o }
         END { print tolerated + 0 > "/dev/stderr" }'
}
mapfile -t schemas < <(dpkg -L lv2-dev 2>/dev/null | grep '^/usr/lib/lv2/.*\.ttl$')
for bundle in "$BUNDLE" "$PRESETS"; do
    total=$((total + 1))
    if [ ${#schemas[@]} -eq 0 ]; then
        echo "FAIL: no LV2 schemas from lv2-dev"; failures=$((failures + 1)); continue
    fi
    validation="$(sord_validate "${schemas[@]}" "$WORK/$(basename "$BUNDLE")"/*.ttl "$WORK/$(basename "$bundle")"/*.ttl 2>&1)"
    others="$(parameter_properties <<<"$validation" 2>"$WORK/tolerated")"
    echo "$(basename "$bundle"): $(grep '^Found' <<<"$validation")" \
        "($(cat "$WORK/tolerated") of them a parameter's port property)"
    if [ -n "$others" ] || ! grep -q '^Found [0-9]* errors' <<<"$validation"; then
        echo "FAIL: sord_validate:"; head -n 40 <<<"$others"
        failures=$((failures + 1))
    fi
done

echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
