#!/usr/bin/env bash
# Installs the Debian packages the project needs, those that are missing only.
#   scripts/deps.sh [build|test|bench|fuzz|package]...   (default: build)
#   build    building and running the program
#   test     the tests: GoogleTest, Google Benchmark, Xvfb, the desktop-file
#            and AppStream validators, clang, LaTeX with Latin Modern and
#            pdffonts, the MIME database tools
#   bench    the benchmarks and the screenshot under Xvfb
#   fuzz     clang and libFuzzer
#   package  the Debian package (cpack -G DEB)
set -euo pipefail

want=(cmake ninja-build g++ pkg-config libgmp-dev qt6-base-dev libgl-dev fonts-liberation fonts-dejavu-core)
for kind in "${@:-build}"; do
  case "$kind" in
    build) ;;
    test) want+=(libgtest-dev libbenchmark-dev xvfb xauth glpk-utils libxml2-utils texlive-latex-base texlive-pictures desktop-file-utils appstream clang lmodern texlive-latex-recommended poppler-utils shared-mime-info libglib2.0-bin acl) ;;
    bench) want+=(libbenchmark-dev libglpk-dev xvfb xauth xdotool x11-utils imagemagick bc librsvg2-bin) ;;
    fuzz) want+=(clang libclang-rt-14-dev) ;;
    package) want+=(dpkg-dev file) ;;
    *) echo "deps.sh: unknown set '$kind'" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
