# A private Ardour environment for one format of the plug-in, sourced by daw_test.sh and by
# investigations/ardour/crash-rate.sh. No user configuration, cache or plug-in folder is seen.
#   daw_env KIND PLUGIN-PATH WORK-DIR [LV2-URI]
# KIND is LV2, VST3, VST, or none or dc (an environment with no plug-in of ours). Exports the
# environment's variables and sets DAW_ID to the ID Ardour knows the plug-in by; returns non-zero
# if the scanner fails or gives no ID (its output is printed either way).
DAW_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ARDOUR_LIB=/usr/lib/ardour7

daw_env() {
    local kind="$1" plugin="$2" work="$3" uri="${4:-}" env="$3/env" installed out scanned=0
    rm -rf "$work"
    # Each format has a folder of its own: the plug-in under test goes into its format's, and the
    # others stay empty.
    mkdir -p "$env/home" "$env/config/ardour7/scripts" "$env/config/ardour7/export" "$env/cache" \
        "$env/data" "$env/LV2" "$env/VST3" "$env/VST" "$work/exports"
    export HOME="$env/home" XDG_CONFIG_HOME="$env/config" XDG_CACHE_HOME="$env/cache" XDG_DATA_HOME="$env/data"
    export LV2_PATH="$env/LV2"
    unset VST3_PATH VST_PATH LXVST_PATH
    cp "$DAW_HERE/qv_clicks.lua" "$DAW_HERE/qv_dc.lua" "$env/config/ardour7/scripts/"
    cp "$DAW_HERE/qv-float.format" "$DAW_HERE/qv-float.preset" "$env/config/ardour7/export/"
    cat >"$env/config/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-vst3" value="$env/VST3"/>
    <Option name="plugin-path-lxvst" value="$env/VST"/>
  </Config>
</Ardour>
CONFIG
    DAW_ID=
    case "$kind" in none | dc) return 0 ;; esac
    cp -r "$plugin" "$env/$kind/"
    installed="$env/$kind/$(basename "$plugin")"
    # Ardour takes a cache entry only if it is newer than the plug-in, to the second.
    find "$installed" -exec touch -d '-1 minute' {} +

    # Ardour's session tool reads VST3 and VST 2.4 plug-ins from its scanners' cache only.
    case "$kind" in
        LV2) DAW_ID="$uri" ;;
        VST3)
            out="$(LD_LIBRARY_PATH=$ARDOUR_LIB $ARDOUR_LIB/ardour-vst3-scanner -f "$installed" 2>&1)" || { echo "VST3 scan failed:"; scanned=1; }
            echo "$out"
            DAW_ID="$(sed -n 's/.* uid="\([0-9A-F]*\)".*/\1/p' "$env"/cache/ardour7/vst/*.v3i 2>/dev/null)"
            grep -h -o 'name="[^"]*" vendor="[^"]*" category="[^"]*"' "$env"/cache/ardour7/vst/*.v3i ;;
        VST)
            out="$(LD_LIBRARY_PATH=$ARDOUR_LIB $ARDOUR_LIB/ardour-vst-scanner -f "$installed" 2>&1)" || { echo "VST scan failed:"; scanned=1; }
            echo "$out"
            DAW_ID="$(sed -n 's/.* id="\([0-9]*\)".*/\1/p' "$env"/cache/ardour7/vst/*.v2i 2>/dev/null | head -1)" ;;
        *) echo "unknown format $kind"; return 2 ;;
    esac
    [ $scanned -eq 0 ] && [ -n "$DAW_ID" ]
}
