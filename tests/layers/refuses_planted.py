#!/usr/bin/env python3
"""Runs the layer check on the planted tree upward/ and compares its report with expected.txt.

The planted tree holds one include or include folder of each kind that reaches up, sideways or out
of src/, beside allowed ones; the check must fail and name exactly the planted problems. The
compile commands are written for the tree's place on this machine, and the place is written back
as @FIXTURE@ in the report, so that the expected lines hold on every checkout.
"""
import difflib
import pathlib
import subprocess
import sys
import tempfile


def main(argv):
    if len(argv) != 2:
        print("usage: refuses_planted.py CHECK_LAYERS_PY", file=sys.stderr)
        return 2
    here = pathlib.Path(__file__).resolve().parent
    fixture = here / "upward"
    template = (fixture / "compile_commands.json.in").read_text()
    with tempfile.TemporaryDirectory() as temp:
        commands = pathlib.Path(temp) / "compile_commands.json"
        commands.write_text(template.replace("@FIXTURE@", str(fixture)))
        run = subprocess.run([sys.executable, argv[1], str(fixture / "src"),
                              "--compile-commands", str(commands)],
                             capture_output=True, text=True)
    report = run.stdout.replace(str(fixture), "@FIXTURE@").splitlines()
    expected = (here / "expected.txt").read_text().splitlines()
    if run.returncode == 1 and report == expected:
        return 0
    print(f"the check exited {run.returncode} (1 expected); its report against expected.txt:")
    sys.stdout.writelines(line + "\n" for line in
                          difflib.unified_diff(expected, report, "expected.txt", "report",
                                               lineterm=""))
    print(run.stderr, end="")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
