#!/usr/bin/env bash
# The Debian package of disktool: cpack builds disktool_VERSION_ARCH.deb with its dependencies
# declared; unpacked into a scratch root, its disktool runs (--version, a build and a check) and
# both manual pages render without a warning. Usage: SCRIPT CPACK_CONFIG
set -euo pipefail
CONFIG=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"

cpack -G DEB --config "$CONFIG" -B "$WORK/package" > cpack.log 2>&1 || fail "cpack: $(cat cpack.log)"
deb=$(ls package/disktool_*.deb)
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "disktool_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -qw mtools || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Package | grep -qx disktool || fail "Package: $(dpkg-deb -f "$deb" Package)"
dpkg-deb -x "$deb" root
[ "$(root/usr/bin/disktool --version)" = "disktool $version" ] || fail "--version: $(root/usr/bin/disktool --version)"

mkdir product
printf 'hello\n' > product/mvktd.exe
root/usr/bin/disktool init product --output product.manifest > /dev/null || fail "init"
root/usr/bin/disktool build product.manifest set > build.log 2>&1 || fail "build: $(cat build.log)"
root/usr/bin/disktool check set > check.log || fail "check: $(cat check.log)"

for page in man1/disktool.1 man5/disktool-manifest.5; do
    file=root/usr/share/man/$page
    [ -f "$file" ] || fail "no $page in the package"
    groff -man -Tutf8 -ww "$file" > page.txt 2> warnings.txt || fail "groff $page"
    [ ! -s warnings.txt ] || fail "$page: $(cat warnings.txt)"
    MANWIDTH=80 man -l "$file" > page.txt 2> warnings.txt || fail "man -l $page: $(cat warnings.txt)"
    [ ! -s warnings.txt ] || fail "man -l $page: $(cat warnings.txt)"
    grep -q 'SEE ALSO' page.txt || fail "$page renders no SEE ALSO section"
done
# The manual names every option each command takes (the help lists them from the option table).
for command in build init list test extract plan check; do
    for option in $(root/usr/bin/disktool help $command | grep -oE '^  --[a-z-]+'); do
        grep -qF -- "${option//-/\\-}" root/usr/share/man/man1/disktool.1 ||
            fail "disktool(1) does not describe $command $option"
    done
done
echo "disktool package: all checks passed"
