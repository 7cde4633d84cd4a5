# Sourced by demo.sh and screenshots.sh: the demo product, a small Tandril with its manifest.
# demo_product FOLDER SETUP_EXE: writes the product's files below FOLDER and FOLDER/set.manifest.
# The product's executable mvktd.exe and the setup program go into the install directory, so that
# the entries the install registers point at real files.
demo_product() {
    local folder=$1
    mkdir -p "$folder/bin" "$folder/doc" "$folder/data"
    head -c 40000 /dev/urandom >"$folder/bin/mvktd.exe"
    cp "$2" "$folder/bin/SETUP.EXE" # installed too: the Uninstall entry starts it
    (yes "Tandril demonstration text, compressed on the diskettes." || true) | head -c 120000 \
        >"$folder/data/SAMPLES.DAT"
    printf 'Tandril\r\nA demonstration install.\r\n' >"$folder/doc/README.TXT"
    cat >"$folder/set.manifest" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
2 = Tandril Disk 2
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
Samples = Sample files | Examples | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Tandril | |
[files]
bin/mvktd.exe = Program | 0 | PROGRAM.AR1 | auto
bin/SETUP.EXE = Program | 0 | PROGRAM.AR1 | auto
doc/README.TXT = Program | 0 | plain
data/SAMPLES.DAT = Samples | 1 | SAMPLES.AR1 | zlib
MANIFEST
}
