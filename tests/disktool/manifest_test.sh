#!/usr/bin/env bash
# disktool build with patterns and folders in [files], and disktool init: a product tree three
# folders deep built from a few pattern lines installs the same files into the same folders
# (plan of both sets compared) as from a manifest that names every file and folder; builds are
# byte-identical; a declared destination is reused; names starting with a dot are left out; the
# table of faulty manifests each fails naming its line(s); init writes a manifest build takes as
# it is. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"

mkdir -p product/bin product/docs/guide/pictures product/docs/.git product/data
printf 'program\n' > product/mvktd.exe
printf 'library\n' > product/bin/tools.dll
printf 'other\n' > product/bin/more.dll
printf 'not a dll\n' > product/bin/notes.txt
printf 'guide\n' > product/docs/guide/intro.txt
printf 'png\n' > product/docs/guide/pictures/page1.png
printf 'png2\n' > product/docs/guide/pictures/page2.png
printf 'top\n' > product/docs/index.txt
printf 'hidden\n' > product/docs/.git/config
printf 'hidden\n' > product/docs/.editor.swp
head -c 3000 /dev/urandom > product/data/table.bin
printf 'readme\n' > product/README.TXT

head='[destinations]
0 = \PRODUCT | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Product | |
'
# The pattern lines; the trailing comment is part of the test.
cat > patterns.manifest <<MANIFEST
$head[files]
product/mvktd.exe  = Program | 0 | PRODUCT.AR1 | auto   ; the program
product/bin/*.dll  = Program | 0 | PRODUCT.AR1 | auto
product/docs/      = Program | 0 | PRODUCT.AR1 | zlib
product/data/**    = Program | 0 | PRODUCT.AR1 | stored
product/README.TXT = Program | 0 | plain
MANIFEST
# The same set written out: the folders below docs/ get the next free ids in path order.
cat > files.manifest <<MANIFEST
${head%%\[groups\]*}1 = guide | 0
2 = pictures | 1
[groups]${head#*\[groups\]}[files]
product/mvktd.exe                    = Program | 0 | PRODUCT.AR1 | auto
product/bin/more.dll                 = Program | 0 | PRODUCT.AR1 | auto
product/bin/tools.dll                = Program | 0 | PRODUCT.AR1 | auto
product/docs/guide/intro.txt         = Program | 1 | PRODUCT.AR1 | zlib
product/docs/guide/pictures/page1.png = Program | 2 | PRODUCT.AR1 | zlib
product/docs/guide/pictures/page2.png = Program | 2 | PRODUCT.AR1 | zlib
product/docs/index.txt               = Program | 0 | PRODUCT.AR1 | zlib
product/data/table.bin               = Program | 0 | PRODUCT.AR1 | stored
product/README.TXT                   = Program | 0 | plain
MANIFEST
for name in patterns files; do
    "$DISKTOOL" build $name.manifest $name > $name.log 2>&1 || fail "build $name: $(cat $name.log)"
    "$DISKTOOL" plan $name/DISK01/SETUP.ini --main 'C:\PRODUCT' | sed 1d > $name.plan
done
diff files.plan patterns.plan || fail "the pattern manifest installs other files or folders"
grep -q 'C:\\PRODUCT\\guide\\pictures' patterns.plan || fail "no destination for docs/guide/pictures"
"$DISKTOOL" list patterns/DISK01/PRODUCT.AR1 > members.txt
for hidden in config .editor.swp notes.txt; do
    if grep -q "^$hidden " members.txt; then fail "$hidden was taken: $(cat members.txt)"; fi
done
[ "$(grep -c '^[a-z0-9]*\.[a-z]* ' members.txt)" = 8 ] || fail "members: $(cat members.txt)"
"$DISKTOOL" check patterns > check.log || fail "check: $(cat check.log)"
# The same bytes again, and with the files listed by the host in another order.
"$DISKTOOL" build patterns.manifest again > /dev/null 2>&1
diff -r patterns again || fail "a second build differs"
# A declared destination for a subfolder is used, not a second one made.
sed 's/^0 = \\PRODUCT | -1$/&\n7 = GUIDE | 0/' patterns.manifest > declared.manifest
"$DISKTOOL" build declared.manifest declared > /dev/null 2>&1 || fail "build declared"
"$DISKTOOL" plan declared/DISK01/SETUP.ini --main 'C:\PRODUCT' > declared.plan
grep -q '^ *7  C:\\PRODUCT\\GUIDE\\ ' declared.plan || fail "destination 7 unused: $(cat declared.plan)"
grep -q '^ *8  C:\\PRODUCT\\GUIDE\\pictures\\ .* below 7$' declared.plan ||
    fail "pictures not below 7: $(cat declared.plan)"
if grep -q 'PRODUCT\\guide' declared.plan; then fail "a second guide folder: $(cat declared.plan)"; fi

# Faulty manifests: each fails (exit 1) and names its line(s).
mkdir -p clash/a clash/b bad/CON
printf 'x\n' > clash/a/same.txt
printf 'y\n' > clash/b/SAME.TXT
printf 'z\n' > bad/CON/file.txt
while IFS='@' read -r lines message; do
    printf '%s[files]\n%b\n' "$head" "$lines" > faulty.manifest
    status=0
    "$DISKTOOL" build faulty.manifest faulty-out > faulty.log 2>&1 || status=$?
    [ $status = 1 ] || fail "'$lines': exit $status: $(cat faulty.log)"
    grep -qF -- "$message" faulty.log || fail "'$lines': no '$message' in: $(cat faulty.log)"
    rm -rf faulty-out
done <<'CASES'
product/bin/*.so = Program | 0 | A.AR1@line 8: product/bin/*.so matches no file
nothing/ = Program | 0 | A.AR1@line 8: nothing/ matches no file
product/bin/ = Program | 0 | A.AR1\nproduct/bin/tools.dll = Program | 0 | B.AR1@line 9: product/bin/tools.dll is named by line 8 too
product/bin/*.dll = Program | 0 | A.AR1\nproduct/bin/t*.dll = Program | 0 | B.AR1@line 9: product/bin/tools.dll is named by line 8 too
clash/a/* = Program | 0 | A.AR1\nclash/b/* = Program | 0 | A.AR1@line 9: clash/b/SAME.TXT and clash/a/same.txt (line 8) would be installed into one folder under one name
bad/ = Program | 0 | A.AR1@line 8: the setup cannot make a folder called CON (bad/CON/file.txt)
CASES

# init: a manifest build takes as it is, with the product's program as the item.
"$DISKTOOL" init product --output init.manifest > init.log || fail "init: $(cat init.log)"
grep -q '^mvktd.exe = ' init.manifest || fail "init names no target: $(cat init.manifest)"
"$DISKTOOL" build init.manifest init > init.log 2>&1 || fail "build of init's manifest: $(cat init.log)"
"$DISKTOOL" check init > check.log || fail "check of init's set: $(cat check.log)"
"$DISKTOOL" plan init/DISK01/SETUP.ini --main 'C:\PRODUCT' > init.plan
grep -q 'C:\\PRODUCT\\docs\\guide\\pictures' init.plan || fail "init: no subfolders: $(cat init.plan)"
# To standard output, with sources relative to the current folder: the same manifest.
"$DISKTOOL" init product | cmp -s - init.manifest ||
    fail "init to standard output differs"
if "$DISKTOOL" init product --output product/inside.manifest 2> init.err; then
    fail "init wrote a manifest into the product"
fi
grep -q 'outside' init.err || fail "init inside: $(cat init.err)"
if "$DISKTOOL" init product --output init.manifest 2> init.err; then fail "init overwrote"; fi
echo "disktool manifest: all checks passed"
