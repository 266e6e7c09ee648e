#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when all are present.
#   install-deps.sh [--hosts] [--bench] [--ardour] [--check] [PACKAGE...]
#     --hosts   also the real hosts the test command runs
#     --bench   also what bench/compare-peers.sh builds with and measures against
#     --ardour  also what investigations/ardour/crash-rate.sh needs beyond Ardour itself
#     --check   installs nothing: names what is missing, with the command that installs it, and fails
# Only the test command's own scripts install; the others check and leave installing to this.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache clang-format
  # framework and plug-in format headers
  juce-modules-source lv2-dev fst-dev
  libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
  libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev valgrind lilv-utils
  # the fuzz targets (tests/fuzz): clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # the factory presets' checks analyse renders with Debian's own Python and NumPy
  python3 python3-numpy
  # a real DAW for tests/daw (its headless session tool and plug-in scanners), and the
  # LV2 metadata validator; the test command needs them, a user's build does not
  ardour sordi
  # a display for the tests that open real windows: editors in hosts and the Standalone
  xvfb twm x11-utils xdotool
  # the typefaces the artwork generator draws with (scripts/generate-artwork.sh)
  fonts-dejavu-core fonts-dejavu-extra
  # the stand-ins for the editor's "Verdana" (DejaVu Sans) and "Arial" (Liberation Sans),
  # compiled in by controls/CMakeLists.txt
  fonts-dejavu-core fonts-liberation2
  # the Debian package (scripts/package.sh) and its checks
  debhelper lintian desktop-file-utils man-db
  # the 32-bit VST 2.4 plug-in: compiler, the libraries its modules link, and an emulator to test it
  g++-multilib qemu-user
  libasound2-dev:i386 libfreetype-dev:i386 libjpeg-dev:i386 libpng-dev:i386 zlib1g-dev:i386
)

# The real hosts of tests/hosts (and the JACK server jalv runs on): the test command only.
HOST_PACKAGES=(audacity qtractor jalv jackd2)
# The peer plug-ins of bench/compare-peers.sh, its hosts' libraries and its chart.
BENCH_PACKAGES=(liblilv-dev lilv-utils lv2-dev valgrind python3-matplotlib
  calf-plugins lsp-plugins-lv2 guitarix-lv2 mda-lv2 zam-plugins ardour-lv2-plugins
  invada-studio-plugins-lv2 swh-lv2)
# The crash table's statistics and the stacks of ARDOUR_STACKS=1.
ARDOUR_PACKAGES=(python3-scipy gdb)

check=0
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --hosts) PACKAGES+=("${HOST_PACKAGES[@]}") ;;
    --bench) PACKAGES+=("${BENCH_PACKAGES[@]}") ;;
    --ardour) PACKAGES+=("${ARDOUR_PACKAGES[@]}") ;;
    --check) check=1 ;;
    --*) echo "install-deps.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  [ "$1" = --check ] || options+=("$1")
  shift
done

# Callers may name more, such as the Windows build's cross compilers.
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ $check -eq 1 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: scripts/install-deps.sh${options[*]:+ ${options[*]}}${*:+ $*}" >&2
  exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq -o DPkg::Lock::Timeout=600
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
