#!/usr/bin/env bash
# setup.exe must carry the "run from swap" flags for removable and network media (0x0400, 0x0800
# in the COFF characteristics), since the user takes diskette 1 out while it runs.
set -euo pipefail
objdump=$1 image=$2
characteristics=$("$objdump" -p "$image" | awk '/^Characteristics/ && !found { print $2; found = 1 }')
[ -n "$characteristics" ] || { echo "no characteristics in $image" >&2; exit 1; }
if (( (characteristics & 0x0C00) != 0x0C00 )); then
    echo "characteristics $characteristics lack 0x0400|0x0800" >&2
    exit 1
fi
echo "characteristics $characteristics"
