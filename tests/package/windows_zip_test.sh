#!/usr/bin/env bash
# The Windows zip: its listing, and plug-ins byte for byte the ones the Windows tests ran.
#   windows_zip_test.sh ZIP DLL64 DLL32 VST3-MODULE
set -u
python3 - "$@" <<'PY'
import os, sys, zipfile
path, dll64, dll32, vst3 = sys.argv[1:5]
top = os.path.basename(path)[:-len(".zip")] + "/"  # the zip holds one folder of its own name
expected = {
    top + "64-bit hosts/QV-Delay ZT.dll": open(dll64, "rb").read(),
    top + "32-bit hosts/QV-Delay ZT.dll": open(dll32, "rb").read(),
    top + "VST3/QV-Delay ZT.vst3/Contents/x86_64-win/QV-Delay ZT.vst3": open(vst3, "rb").read(),
    top + "README.txt": None,
    top + "LICENSE.txt": None,
}
failed = 0
def check(ok, what):
    global failed
    print(("ok   " if ok else "FAIL ") + what)
    failed += not ok
try:
    z = zipfile.ZipFile(path)
except OSError as e:
    print(f"FAIL cannot open {path} ({e}); scripts/package.sh makes it")
    print("0 passed, 1 failed")
    sys.exit(1)
files = sorted(n for n in z.namelist() if not n.endswith("/"))
print("listing:\n    " + "\n    ".join(files))
check(files == sorted(expected), "the zip holds the VST3 bundle, the two DLLs, the read-me and the licence")
for name, data in expected.items():
    if data is not None and name in files:
        check(z.read(name) == data, f"{name} is the tested build, byte for byte")
readme = z.read(top + "README.txt").decode() if top + "README.txt" in files else ""
check("64-bit hosts" in readme and "32-bit hosts" in readme and "Nothing but Windows" in readme
      and "Common Files\\VST3" in readme, "the read-me says where each plug-in goes and what it needs")
check("\r\n" in readme, "the texts have Windows line ends")
version = top[len("QV-Delay-ZT-"):-len("-windows/")]
check(readme.startswith(f"QV-Delay ZT {version} for Windows"), f"the read-me names release {version}")
licence = z.read(top + "LICENSE.txt").decode() if top + "LICENSE.txt" in files else ""
check("GNU GENERAL PUBLIC LICENSE" in licence, "the licence text is there")
total = 5 + 3
print(f"{total - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
PY
