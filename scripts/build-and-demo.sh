#!/usr/bin/env bash
# Builds every format, installs the plug-ins for the current user and renders a demo WAV.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/configure.sh"
cmake --build "$ROOT/build" --target QVDelayZT_All qvrender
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
echo "Installed: ~/.vst3/QV-Delay ZT.vst3, ~/.lv2/QV-Delay ZT.lv2, ~/.vst/QV-Delay ZT.so," \
    "~/.vst32/QV-Delay ZT.so, ~/.local/bin/qv-delay-zt"

mkdir -p "$ROOT/out"
echo "Demo (350 ms delay, 50 % feedback, ping-pong):"
"$ROOT/build/tools/qvrender" --demo 5 --rate 48000 --out "$ROOT/out/demo.wav" \
    fDelayLeft=0.35 fDelayRight=0.35 fFeedbackLeft=0.5 fFeedbackRight=0.5 fPingPongModeButton=1
