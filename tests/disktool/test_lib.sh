# Sourced by the disktool test scripts: a scratch folder that is the current directory and goes
# away at exit (read-only files in it too), and fail.
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }
