#!/usr/bin/env bash
# Audacity from Debian with the plug-in as the Debian package installs it: Audacity scans an
# unpacked copy from a private HOME, its mod-script-pipe module drives it, and what it renders
# through the LV2 and the VST 2.4 plug-in must be what qvrender renders, sample for sample.
#   audacity_test.sh DEB QVRENDER WORK-DIR LV2-URI
# Audacity's scripting takes no parameter values for these plug-ins, so settings travel as presets:
# VST 2.4 user presets holding the plug-in's own program chunk (what Audacity itself saves).
# The LV2 renders with its defaults only: its settings are state (JUCE's LV2 client has no control
# ports), and Audacity 3.2.4 hands the instance it renders with only control-port values; an LV2
# preset applied by name restores no state there (it does only in the effect dialog's editor).
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${QV_AUDACITY_ON_XVFB:-}" ]; then
  QV_AUDACITY_ON_XVFB=1 exec bash "$here/../common/with-xvfb.sh" bash "$here/$(basename "${BASH_SOURCE[0]}")" "$@"
fi

DEB="$1" QVRENDER="$2" WORK="$3" URI="$4"
PY=/usr/bin/python3 # Debian's, with NumPy
passed=0 failed=0 crashes=0
pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; [ $# -lt 2 ] || sed 's/^/     /' <<<"$2"; }
finish() { echo "Audacity crashes: $crashes"; echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

if [ ! -f "$DEB" ]; then fail "no package at $DEB (scripts/package.sh makes it)"; finish; fi
if [ ! -x /usr/bin/audacity ] || [ ! -f /usr/lib/audacity/modules/mod-script-pipe.so ]; then
  fail "Audacity and its mod-script-pipe module are installed (scripts/install-deps.sh)"; finish
fi
if pgrep -u "$(id -u)" -x audacity >/dev/null; then
  fail "another Audacity of this user is running: it would answer on the same script pipes"; finish
fi

rm -rf "$WORK" && mkdir -p "$WORK"/{in,out,home}
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || { fail "dpkg-deb cannot unpack $DEB"; finish; }
VST_SO="$ROOT/usr/lib/vst/QV-Delay ZT.so"
PRESETS="$ROOT/usr/share/qv-delay-zt/presets"
FACTORY="Dotted Eighth Ping-Pong"

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CACHE_HOME="$WORK/home/.cache" LV2_PATH="$ROOT/usr/lib/lv2" VST_PATH="$ROOT/usr/lib/vst"
export TZ=UTC # Audacity compares the module's date in local time
CFG="$XDG_CONFIG_HOME/audacity"
mkdir -p "$CFG"

# ---------------------------------------------------------------------------------------------
# Helpers in Python: the script-pipe session (one Audacity run through a list of commands) and
# the WAV tools (clicks, comparison, the chunk of a program file).
cat >"$WORK/session.py" <<'EOF'
# Usage: session.py COMMANDS-FILE LOG SHOT-PREFIX. Starts Audacity, sends each line of the file
# through mod-script-pipe, then closes it. Prints one status line: ok, crash, exit, hang or nostart.
import errno, os, select, subprocess, sys, time
cmds = [l.rstrip("\n") for l in open(sys.argv[1]) if l.strip()]
log = open(sys.argv[2], "a", buffering=1)
shot = sys.argv[3]
uid = os.getuid()
TO, FROM = f"/tmp/audacity_script_pipe.to.{uid}", f"/tmp/audacity_script_pipe.from.{uid}"

def windows():
    r = subprocess.run(["xdotool", "search", "--name", ".", "getwindowname", "%@"],
                       capture_output=True, text=True)
    return sorted(set(r.stdout.split("\n")) - {""})

def screenshot(tag):
    path = f"{shot}-{tag}.png"
    code = ("import gi, sys; gi.require_version('Gdk', '3.0'); from gi.repository import Gdk; "
            "Gdk.init([]); w = Gdk.get_default_root_window(); "
            "Gdk.pixbuf_get_from_window(w, 0, 0, w.get_width(), w.get_height()).savev(sys.argv[1], 'png', [], [])")
    subprocess.run([sys.executable, "-c", code, path], capture_output=True)
    return path

def report(status, detail=""):
    if proc.poll() is None:  # never leave it holding the pipes and the display
        proc.kill()
        proc.wait()
    print(status + (" " + detail if detail else ""))
    sys.exit(0 if status == "ok" else 1)

def died(where):
    rc = proc.returncode
    if rc < 0:
        report("crash", f"Audacity killed by signal {-rc} {where}; log: {sys.argv[2]}")
    report("exit", f"Audacity exited with status {rc} {where}; log: {sys.argv[2]}")

def stuck(where):
    report("hang", f"{where}; windows: {windows()}; screen: {screenshot('hang')}")

# A stale pipe from an earlier run would swallow the first command before Audacity makes new ones.
for p in (TO, FROM):
    if os.path.exists(p):
        os.unlink(p)
proc = subprocess.Popen(["audacity"], stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

# The dialog listing incompatible plug-ins holds back every command until it is answered: its
# Continue button does that (the scan's verdict is read from the registry).
def answer_dialogs():
    r = subprocess.run(["xdotool", "search", "--name", "^New Plugins$", "getwindowgeometry", "--shell"],
                       capture_output=True, text=True)
    if r.returncode == 0 and "WIDTH" in r.stdout:
        g = dict(l.split("=") for l in r.stdout.split() if "=" in l)
        screenshot("new-plugins")
        print("note: Audacity showed its incompatible plug-ins dialog; answered Continue", flush=True)
        subprocess.run(["xdotool", "mousemove", str(int(g["X"]) + int(g["WIDTH"]) - 62),
                        str(int(g["Y"]) + int(g["HEIGHT"]) - 33), "click", "1"])
        time.sleep(1)

# A preset Audacity cannot load leaves it waiting on a message under the effect's name; its OK
# button lets the command go on (with default settings), and the refusal is noted for the checks.
def answer_refusal(cmd):
    r = subprocess.run(["xdotool", "search", "--name", "^QV-Delay ZT$", "getwindowgeometry", "--shell"],
                       capture_output=True, text=True)
    if r.returncode == 0 and "WIDTH" in r.stdout:
        g = dict(l.split("=") for l in r.stdout.split() if "=" in l)
        screenshot("refused")
        open(f"{shot}-refused.txt", "a").write(cmd + "\n")
        subprocess.run(["xdotool", "mousemove", str(int(g["X"]) + int(g["WIDTH"]) // 2),
                        str(int(g["Y"]) + int(g["HEIGHT"]) - 18), "click", "1"])
        time.sleep(1)

deadline = time.time() + 120
to_fd = None
while to_fd is None:
    if proc.poll() is not None:
        died("while starting")
    answer_dialogs()
    try:
        to_fd = os.open(TO, os.O_WRONLY | os.O_NONBLOCK)
    except OSError as e:
        if e.errno not in (errno.ENXIO, errno.ENOENT):
            raise
        if time.time() > deadline:
            report("nostart", f"no script pipe after 120 s; windows: {windows()}; screen: {screenshot('start')}")
        time.sleep(0.3)
from_fd = os.open(FROM, os.O_RDONLY | os.O_NONBLOCK)

def send(cmd, timeout, probe=False):
    log.write(f">> {cmd}\n")
    os.write(to_fd, (cmd + "\n").encode())
    reply, end, polled = b"", time.time() + timeout, time.time()
    while not reply.endswith(b"\n\n"):
        if proc.poll() is not None:
            died(f"at '{cmd}'")
        if time.time() > polled + 2:
            answer_dialogs()
            if time.time() > end - timeout + 10:
                answer_refusal(cmd)
            polled = time.time()
        if time.time() > end:
            if probe:
                return None
            stuck(f"no answer to '{cmd}' in {timeout} s")
        if select.select([from_fd], [], [], 0.2)[0]:
            chunk = os.read(from_fd, 65536)
            if not chunk:  # Audacity has not opened its end yet
                time.sleep(0.05)
            reply += chunk
    log.write(reply.decode(errors="replace"))
    return reply.decode(errors="replace")

# Commands that arrive before Audacity's main window is ready are dropped without an answer:
# ask something harmless until it answers, then let any late second answer drain.
end = time.time() + 90
while send("GetInfo: Type=Tracks", 5, probe=True) is None:
    if time.time() > end:
        stuck("no answer to the first command in 90 s")
time.sleep(0.5)
while select.select([from_fd], [], [], 0)[0] and os.read(from_fd, 65536):
    pass

for cmd in cmds:
    send(cmd, 60)
# An empty project closes without asking to be saved (EmptyCanBeDirty=0).
send("SelectAll:", 30)
send("RemoveTracks:", 30)
os.write(to_fd, b"Exit:\n")
try:
    proc.wait(60)
except subprocess.TimeoutExpired:
    stuck("Audacity did not exit within 60 s")
if proc.returncode != 0:
    died("on exit")
report("ok")
EOF

cat >"$WORK/wav.py" <<'EOF'
import os, struct, sys, numpy as np
RATE = 48000
CLICK = 480  # the first click, 10 ms in: well inside Audacity's first block of 8192 frames

def read(path):
    b = open(path, "rb").read()
    pos, fmt = 12, None
    while pos + 8 <= len(b):
        cid, size = b[pos:pos + 4], struct.unpack("<I", b[pos + 4:pos + 8])[0]
        body = b[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            if not fmt or fmt[0] not in (3, 0xFFFE) or fmt[5] != 32:
                sys.exit(f"{path}: not 32-bit float ({fmt})")
            return np.frombuffer(body, "<f4").reshape(-1, fmt[1]), fmt[2]
        pos += 8 + size + (size & 1)
    sys.exit(f"{path}: no data")

def clicks(path):
    # Both sides at once with different heights (a swap shows), then each side alone.
    x = np.zeros((3 * RATE, 2), np.float32)
    x[CLICK] = 0.9, 0.6
    x[RATE, 0], x[RATE + RATE // 2, 1] = 0.8, 0.7
    data = x.astype("<f4").tobytes()
    head = b"RIFF" + struct.pack("<I", 4 + 26 + 12 + 8 + len(data)) + b"WAVE"
    head += b"fmt " + struct.pack("<IHHIIHHH", 18, 3, 2, RATE, RATE * 8, 8, 32, 0)
    head += b"fact" + struct.pack("<II", 4, len(x)) + b"data" + struct.pack("<I", len(data))
    open(path, "wb").write(head + data)

def onset(ch, start=CLICK + 1):
    idx = np.nonzero(np.abs(ch[start:]) > 1e-5)[0]
    return int(idx[0]) + start if len(idx) else None

def compare(host, ref, expect_left, default=None):
    a, ra = read(host)
    b, rb = read(ref)
    if default and os.path.exists(default) and np.array_equal(a, read(default)[0]) and not np.array_equal(a, b):
        # Audacity 3.2 takes only control-port values from an LV2 preset and never restores its
        # state into the instance that renders; this plug-in keeps every parameter in its state.
        sys.exit("rendered with the default settings: the preset never reached the instance that renders")
    if ra != RATE:
        sys.exit(f"host wrote {ra} Hz")
    if len(a) != len(b):
        sys.exit(f"host output has {len(a)} frames, qvrender's {len(b)}")
    echo = onset(a[:, 0])
    # With some dry signal on the left the first sound after the click is its own ringing.
    where = f"left echo {echo - CLICK} samples after the click; " if echo and echo - CLICK > 100 else ""
    if expect_left is not None and echo != CLICK + expect_left:
        ref_echo = onset(b[:, 0])
        # A delay set in seconds lands elsewhere when the plug-in runs at another rate than the host.
        rate = f" (as if the plug-in ran at {RATE * (echo - CLICK) / expect_left:.0f} Hz)" if where else ""
        sys.exit(f"{where}want {expect_left}{rate}; qvrender's at {ref_echo - CLICK if ref_echo else 'missing'}")
    d = np.nonzero(np.any(a != b, axis=1))[0]
    if len(d):
        sys.exit(f"{where}differs from qvrender from frame {d[0]} on ({len(d)} frames), "
                 f"largest difference {np.abs(a - b).max():.3g}")
    print(f"{where}bit-identical to qvrender over {len(a)} frames")

def fxp_chunk(path):
    # An opaque-chunk program file: 56 bytes of header, the chunk's size, the chunk.
    b = open(path, "rb").read()
    if b[:4] != b"CcnK" or b[8:12] != b"FPCh":
        sys.exit(f"{path}: not a chunk program file")
    size = struct.unpack(">I", b[56:60])[0]
    sys.stdout.buffer.write(b[60:60 + size])

cmd = sys.argv[1]
if cmd == "clicks":
    clicks(sys.argv[2])
elif cmd == "compare":
    compare(sys.argv[2], sys.argv[3], int(sys.argv[4]) if sys.argv[4] else None, sys.argv[5] or None)
elif cmd == "fxp-chunk":
    fxp_chunk(sys.argv[2])
EOF

# ---------------------------------------------------------------------------------------------
# The cases: a free time (0.35 s is 16800 samples at 48 kHz) with a fully wet left side, and
# different filters on the two sides; settings as qvrender takes them. The factory preset comes
# from the package, as its program file for qvrender and, for the hosts, as each format ships it.
declare -A SETTINGS=(
  [Free]="fDelayLeft=0.35 fMixLeft=1"
  [Filters]="fDelayLeft=0.1 fDelayRight=0.2 fFeedbackLeft=0.3 fFeedbackRight=0.3 fFilterLPButton=0 fFilterHPButton=1 fFilterFreqLeft=0.5 fFilterFreqRight=0.25 fMixLeft=1 fMixRight=1"
)
CASES=(Default Free Filters Factory)
LV2_CASES=(Default)
cases_of() { if [ "$1" = LV2 ]; then echo "${LV2_CASES[@]}"; else echo "${CASES[@]}"; fi; }
declare -A ECHO=([Free]=16800)
# Audacity applies effects in blocks of up to 8192 frames, and synced times come out at 120 BPM.
render=("$QVRENDER" --in "$WORK/in/dry.wav" --rate 48000 --block 8192 --tempo 120)

$PY "$WORK/wav.py" clicks "$WORK/in/dry.wav"
setup_ok=1
for c in Free Filters; do
  # shellcheck disable=SC2086 # the settings are separate words
  "${render[@]}" --out "$WORK/in/ref-$c.wav" --save-program "$WORK/in/$c.qvp" \
    ${SETTINGS[$c]} >"$WORK/out/qvrender-$c.log" 2>&1 || setup_ok=0
done
"${render[@]}" --out "$WORK/in/ref-Factory.wav" --load-program "$PRESETS/renderer/$FACTORY.qvp" \
  >"$WORK/out/qvrender-Factory.log" 2>&1 || setup_ok=0
"${render[@]}" --out "$WORK/in/ref-Default.wav" >"$WORK/out/qvrender-Default.log" 2>&1 || setup_ok=0
$PY "$WORK/wav.py" fxp-chunk "$PRESETS/vst2/$FACTORY.fxp" >"$WORK/in/Factory.chunk" || setup_ok=0
if [ "$setup_ok" -ne 1 ]; then
  fail "qvrender renders the references and the package's preset files read" "$(tail -5 "$WORK"/out/qvrender-*.log)"
  finish
fi

# Audacity's own files, written afresh before each start: no language or welcome dialog, the pipe module
# enabled (its path and date must match the file, or Audacity asks first), float WAV export, an
# empty project closing without a question, and the VST 2.4 user presets as Audacity stores them
# (the plug-in's ID is the base64 of type, family, maker and name).
configure() {
  rm -rf "$WORK/tmp" && mkdir -p "$WORK/tmp"
  local m=/usr/lib/audacity/modules/mod-script-pipe.so
  cat >"$CFG/audacity.cfg" <<EOF
PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[Locale]
Language=en
[GUI]
ShowSplashScreen=0
EmptyCanBeDirty=0
[Directories]
TempDir=$WORK/tmp
[SamplingRate]
DefaultProjectSampleRate=48000
[FileFormats]
ExportFormat_SF1=65542
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$m
[ModuleDateTime]
mod-script-pipe=$(date -r "$m" +%Y-%m-%dT%H:%M:%S)
EOF
  local id
  id="$(printf '%s' 'Effect_VST_Quorvane_QV-Delay ZT' | base64 -w0 | sed 's/=/\\=/g')"
  {
    echo "pluginsettingsversion=1.0"
    for c in Free Filters Factory; do
      echo "[pluginsettings/base64\\:$id/private/UserPresets/QVTest$c]"
      if [ "$c" = Factory ]; then echo "Chunk=$(base64 -w0 "$WORK/in/Factory.chunk")"; else echo "Chunk=$(base64 -w0 "$WORK/in/$c.qvp")"; fi
    done
  } >"$CFG/pluginsettings.cfg"
}

# One Audacity run; a run that Audacity itself ends (a crash) is counted, shown and tried again.
session() { # name commands-file
  local name="$1" attempt status
  for attempt in 1 2 3; do
    configure
    [ "$name" = LV2 ] && rm -f "$CFG/pluginregistry.cfg"
    [ "$name" = VST ] && disable_lv2
    status="$(cd "$WORK" && $PY "$WORK/session.py" "$2" "$WORK/out/audacity-$name.log" "$WORK/out/$name")"
    grep '^note:' <<<"$status"
    status="$(grep -v '^note:' <<<"$status")"
    case "$status" in
      ok) pass "Audacity ($name run) starts, takes the script's commands and exits cleanly"; return 0 ;;
      crash*)
        crashes=$((crashes + 1))
        echo "note: $status"
        [ "$attempt" -lt 3 ] && echo "note: retrying the $name run (attempt $((attempt + 1)))" ;;
      *) fail "Audacity ($name run) answers its script" "$status"; return 1 ;;
    esac
  done
  fail "Audacity ($name run) finishes without crashing (3 attempts)"
  return 1
}

# Audacity's registry as its scan left it, for one plug-in: Name|Vendor|Valid|Enabled.
registry() { # path-match
  awk -v want="$1" '
    /^\[/ { if (hit) exit; name = vendor = valid = enabled = ""; next }
    /^Path=/ { hit = index(substr($0, 6), want) == 1 }
    /^Name=/ { name = substr($0, 6) } /^Vendor=/ { vendor = substr($0, 8) }
    /^Valid=/ { valid = substr($0, 7) } /^Enabled=/ { enabled = substr($0, 9) }
    END { if (hit) print name "|" vendor "|" valid "|" enabled }' "$CFG/pluginregistry.cfg"
}

# Both plug-ins answer to the same script command (Audacity names it after the plug-in) and the
# LV2 comes first, so the VST 2.4 run has the LV2 switched off as a user would in the plug-in manager.
disable_lv2() {
  awk -v uri="$URI" '
    /^\[/ { flush(); held = $0; hit = 0; n = 0; next }
    { lines[++n] = $0; if ($0 == "Path=" uri) hit = 1 }
    function flush(   i) {
      if (held != "") print held
      for (i = 1; i <= n; i++) print (hit && lines[i] ~ /^Enabled=/ ? "Enabled=0" : lines[i])
    }
    END { flush() }' "$CFG/pluginregistry.cfg" >"$CFG/pluginregistry.new" && mv "$CFG/pluginregistry.new" "$CFG/pluginregistry.cfg"
}

preset() { # format case: how Audacity's scripting names the case's settings
  if [ "$2" = Default ]; then echo "<Factory Defaults>"; else echo "User Preset:QVTest$2"; fi
}

commands() { # format: the commands applying every case, one render each
  local c
  for c in $(cases_of "$1"); do
    printf '%s\n' "SelectAll:" "RemoveTracks:" "Import2: Filename=\"$WORK/in/dry.wav\"" "SelectAll:" \
      "Qv-delayZt: Use_Preset=\"$(preset "$1" "$c")\"" "Export2: Filename=\"$WORK/out/$1-$c.wav\" NumChannels=2"
  done
}

describe() { # case
  case "$1" in
    Default) echo "default settings" ;;
    Free) echo "free time 0.35 s, left fully wet" ;;
    Filters) echo "left high-pass, right low-pass" ;;
    Factory) echo "factory preset \"$FACTORY\" (synced)" ;;
  esac
}

check_renders() { # format
  local c out default
  for c in $(cases_of "$1"); do
    if [ ! -f "$WORK/out/$1-$c.wav" ]; then fail "$1 $(describe "$c"): Audacity wrote no file"; continue; fi
    if grep -qF "Use_Preset=\"$(preset "$1" "$c")\"" "$WORK/out/$1-refused.txt" 2>/dev/null; then
      fail "$1 $(describe "$c"): Audacity could not load the preset \"$(preset "$1" "$c")\""; continue
    fi
    default="$WORK/out/$1-Default.wav"
    [ "$c" = Default ] && default=""
    if out="$($PY "$WORK/wav.py" compare "$WORK/out/$1-$c.wav" "$WORK/in/ref-$c.wav" "${ECHO[$c]:-}" "$default" 2>&1)"; then
      pass "$1 $(describe "$c"): $out"
    else
      fail "$1 $(describe "$c") as qvrender renders it" "$out"
    fi
  done
}

# ---------------------------------------------------------------------------------------------
# First run: the scan, then the LV2 (which the script command reaches while it is enabled).
commands LV2 >"$WORK/lv2.cmds"
echo "GetInfo: Type=Commands Format=Brief" >>"$WORK/lv2.cmds"
started=0
session LV2 "$WORK/lv2.cmds" && started=1
lv2="$(registry "$URI")" vst="$(registry "$VST_SO")"
for f in LV2 VST; do
  [ $f = LV2 ] && r="$lv2" || r="$vst"
  IFS='|' read -r name vendor valid enabled <<<"$r"
  if [ "$name|$vendor|$valid|$enabled" = "QV-Delay ZT|Quorvane|1|1" ]; then
    pass "$f plug-in registered and enabled after Audacity's scan, as \"$name\" by \"$vendor\""
  else
    fail "$f plug-in registered and enabled after Audacity's scan" "registry: ${r:-not listed} (name|maker|valid|enabled)"
  fi
done
if [ "$started" = 1 ]; then
  listed="$(grep -c '^ *"Qv-delayZt" "QV-Delay ZT" ' "$WORK/out/audacity-LV2.log")"
  if [ "$listed" = 2 ]; then
    pass "Audacity's scripting lists \"QV-Delay ZT\" twice (LV2 and VST 2.4), both as the command Qv-delayZt"
  else
    fail "Audacity's scripting lists \"QV-Delay ZT\" twice (LV2 and VST 2.4)" "listed $listed times"
  fi
fi
if [ "${lv2##*|}" = 1 ] && [ "$(cut -d'|' -f3 <<<"$lv2")" = 1 ]; then
  check_renders LV2
else
  fail "LV2 renders: skipped, the LV2 is not enabled in Audacity (its script command would reach the VST 2.4 plug-in)"
fi

# Second run: the VST 2.4 plug-in.
commands VST >"$WORK/vst.cmds"
if [ -f "$CFG/pluginregistry.cfg" ] && session VST "$WORK/vst.cmds"; then :; fi
check_renders VST
finish
