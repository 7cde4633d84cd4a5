#!/usr/bin/env bash
# A set built with method auto: disktool keeps each member in the smallest of its three forms, so
# one archive holds a stored member, an lh5 member cut across two diskettes and a zlib member;
# disktool list names them so, and option B installs every file from the numbered folders.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
# Records of two random bytes and the same 200 bytes: lh5 codes the match length 200 as one
# symbol, deflate with five extra bits. A noise piece that comes back after more than lh5's window
# is zlib's. Noise stays stored.
python3 - "$PRODUCT/bin" <<'PY'
import os, random, sys
r = random.Random(17)
os.makedirs(sys.argv[1], exist_ok=True)
body = bytes(r.getrandbits(8) for _ in range(200))
records = b"".join(bytes([r.getrandbits(8), r.getrandbits(8)]) + body for _ in range(3000))
open(os.path.join(sys.argv[1], "RECORDS.DAT"), "wb").write(records)
piece = bytes(r.getrandbits(8) for _ in range(9000))
open(os.path.join(sys.argv[1], "REPEAT.BIN"), "wb").write(piece + piece)
PY
touch -d "2002-03-04 05:06:07 UTC" "$PRODUCT/bin/RECORDS.DAT" "$PRODUCT/bin/REPEAT.BIN"
product_file bin/NOISE.BIN 20000 noise
build_set 25000 <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
2 = Tandril Disk 2
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
[files]
bin/NOISE.BIN = Program | 0 | PROGRAM.AR1 | auto
bin/RECORDS.DAT = Program | 0 | PROGRAM.AR1 | auto
bin/REPEAT.BIN = Program | 0 | PROGRAM.AR1 | auto
MANIFEST
[ -f "$SET_DIR/DISK02/PROGRAM.AR2" ] || e2e_fail "the archive should go on on diskette 2"
wine "$DISKTOOL" list "$SET_DIR/DISK01/PROGRAM.AR1" </dev/null >"$E2E_WORK/list.log" 2>&1 ||
    e2e_fail "disktool list: $(cat "$E2E_WORK/list.log")"
for expected in 'NOISE.BIN .* stored ' 'RECORDS.DAT .* lzh .*continues' 'REPEAT.BIN .* zlib '; do
    grep -q "^$expected" "$E2E_WORK/list.log" || e2e_fail "list has no '$expected': $(cat "$E2E_WORK/list.log")"
done
install_batch_from_folders
for name in NOISE.BIN RECORDS.DAT REPEAT.BIN; do
    expect_installed "$PRODUCT/bin/$name" "$INSTALL_DIR/$name"
    expect_log Program "$name" "0|1|0"
done
expect_no_temporary_files "$INSTALL_DIR"
e2e_log "passed"
