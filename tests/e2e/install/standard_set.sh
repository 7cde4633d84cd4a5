# The product of most install scenarios: two selected groups and one that install type 2 does not
# select, archives that span diskettes (zlib and stored members, a shared system file), plain files
# installed and not installed. Sourced after install_lib.sh; CAPACITY and RAW_SIZE (the stored
# sample's bytes) may be set before.
product_file bin/TANDRIL.EXE 30000 noise
product_file bin/TOOL.DLL 3000 noise "1999-09-09 09:09:09"
product_file doc/README.TXT 5000 text
chmod a-w "$PRODUCT/doc/README.TXT"
product_file doc/NOTES.TXT 49700 text  # alone on the last diskette
product_file data/BIG.DAT 150000 text
product_file data/RAW.BIN "${RAW_SIZE:-60000}" noise
product_file extra/EXTRA.TXT 900 text
build_set "${CAPACITY:-50000}" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
2 = Tandril Disk 2
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
Samples = Sample files | Examples | 1 | 1 | 1
Extras = Extra files | Not in this install | 1 | 0 | 1
[targets]
TANDRIL.EXE = 0 | -1 | 0 | Tandril | |
[files]
bin/TANDRIL.EXE = Program | 0 | PROGRAM.AR1 | auto
bin/TOOL.DLL = Program | -3 | PROGRAM.AR1 | stored
doc/README.TXT = Program | 0 | plain
data/BIG.DAT = Samples | 1 | SAMPLES.AR1 | zlib
data/RAW.BIN = Samples | 1 | SAMPLES.AR1 | stored
extra/EXTRA.TXT = Extras | 0 | plain
doc/NOTES.TXT = Program | -1 | plain
MANIFEST
# A file of an unselected group is never read: it is not even on the diskettes.
rm -f "$SET_DIR"/DISK*/EXTRA.TXT

# check_standard_install GROUP: every file in place with its time stamp and attributes, the log's
# records and tables with GROUP, the shared count, the registry entries, the program item in GROUP.
check_standard_install() {
    expect_installed "$PRODUCT/bin/TANDRIL.EXE" "$INSTALL_DIR/TANDRIL.EXE"
    expect_installed "$PRODUCT/bin/TOOL.DLL" "$SYSTEM32_DIR/TOOL.DLL"
    expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/README.TXT"
    expect_read_only "$INSTALL_DIR/README.TXT"
    expect_installed "$PRODUCT/data/BIG.DAT" "$INSTALL_DIR/DATA/BIG.DAT"
    expect_installed "$PRODUCT/data/RAW.BIN" "$INSTALL_DIR/DATA/RAW.BIN"
    expect_absent "$INSTALL_DIR/NOTES.TXT" "$INSTALL_DIR/EXTRA.TXT"
    expect_no_temporary_files "$INSTALL_DIR" "$INSTALL_DIR/DATA" "$SYSTEM32_DIR"
    expect_log Program TANDRIL.EXE "0|1|0"
    expect_log Program TOOL.DLL "-3|1|0"
    expect_log Program README.TXT "0|1|0"
    expect_log Samples BIG.DAT "1|1|0"
    expect_log Samples RAW.BIN "1|1|0"
    expect_log Program NOTES.TXT ""
    expect_log destinations 0 '\TANDRIL|-1|C:\TANDRIL\'
    expect_log destinations 1 'DATA|0|C:\TANDRIL\DATA\'
    expect_log groups Extras "Extra files|Not in this install|1|0|1"
    expect_log targets tandril.exe '0|-1|0|Tandril|||C:\TANDRIL\TANDRIL.EXE'
    [ "$(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')" = 0x1 ] ||
        e2e_fail "shared count of TOOL.DLL: $(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')"
    # The set installs neither mvktd.exe nor the setup program: no entry points at a missing file.
    ! reg_key_exists "$CURRENT_VERSION\\App Paths\\mvktd.exe" ||
        e2e_fail "an App Paths entry for an executable that is not there"
    ! reg_key_exists "$CURRENT_VERSION\\Uninstall\\MVK Tandril" ||
        e2e_fail "an Uninstall entry whose program is not there"
    [ "$(reg_value 'HKLM\SOFTWARE\Morvek\Velumin' Root)" = 'C:\TANDRIL' ] || e2e_fail "no install root"
    [ -f "$(programs_dir)/$1/Tandril.lnk" ] || e2e_fail "no program item in group $1"
    expect_log "program group" name "\"$1\""
}
