#!/usr/bin/env bash
# Builds every format, installs the plug-ins for the current user and renders a demo WAV.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/configure.sh"
cmake --build "$ROOT/build" --target QVDelayZT_All qvrender qv_factory_presets
bash "$ROOT/scripts/build-vst2-i386.sh"

ART="$ROOT/build/QVDelayZT_artefacts/Release"
ART32="$ROOT/build-i386/QVDelayZT_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.vst" "$HOME/.vst32" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/QV-Delay ZT.vst3" "$HOME/.lv2/QV-Delay ZT.lv2"
cp -r "$ART/VST3/QV-Delay ZT.vst3" "$HOME/.vst3/"
cp -r "$ART/LV2/QV-Delay ZT.lv2" "$HOME/.lv2/"
install -m 755 "$ART/VST/libQV-Delay ZT.so" "$HOME/.vst/QV-Delay ZT.so"
install -m 755 "$ART32/VST/libQV-Delay ZT.so" "$HOME/.vst32/QV-Delay ZT.so"
install -m 755 "$ART/Standalone/QV-Delay ZT" "$HOME/.local/bin/qv-delay-zt"
# The factory presets: LV2 and VST3 where their hosts look, the rest with the program's data.
PRESETS="$ROOT/build/presets"
DATA="$HOME/.local/share/qv-delay-zt/presets"
rm -rf "$HOME/.lv2/QV-Delay ZT Presets.lv2" "$HOME/.vst3/presets/Quorvane/QV-Delay ZT" "$DATA"
mkdir -p "$HOME/.vst3/presets/Quorvane" "$DATA"
cp -r "$PRESETS/lv2/QV-Delay ZT Presets.lv2" "$HOME/.lv2/"
cp -r "$PRESETS/vst3/Quorvane/QV-Delay ZT" "$HOME/.vst3/presets/Quorvane/"
cp -r "$PRESETS/vst2" "$PRESETS/renderer" "$DATA/"
echo "Installed: ~/.vst3/QV-Delay ZT.vst3, ~/.lv2/QV-Delay ZT.lv2, ~/.vst/QV-Delay ZT.so," \
    "~/.vst32/QV-Delay ZT.so, ~/.local/bin/qv-delay-zt, and the factory presets in" \
    "~/.lv2/QV-Delay ZT Presets.lv2, ~/.vst3/presets/Quorvane/QV-Delay ZT and $DATA"

mkdir -p "$ROOT/out"
echo "Demo (350 ms delay, 50 % feedback, ping-pong):"
"$ROOT/build/tools/qvrender" --demo 5 --rate 48000 --out "$ROOT/out/demo.wav" \
    fDelayLeft=0.35 fDelayRight=0.35 fFeedbackLeft=0.5 fFeedbackRight=0.5 fPingPongModeButton=1
