#!/usr/bin/env bash
# Installs every Debian 12 package the builds and the tests need. Run as root (or through sudo).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
    ca-certificates cmake ninja-build g++ clang libclang-rt-14-dev clang-format \
    zlib1g-dev googletest \
    mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 \
    libz-mingw-w64-dev \
    wine wine32:i386 wine64 fonts-wine xvfb xauth imagemagick \
    jlha-utils lhasa libdeflate-tools libdeflate-dev valgrind python3 mtools dosfstools osslsigncode openssl \
    man-db groff-base
