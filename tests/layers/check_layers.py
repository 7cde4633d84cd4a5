#!/usr/bin/env python3
"""Checks that every folder of the source tree reaches only the folders below it.

The layers, from the top: app/pages, app, remove, engine, register, then profile and archive side
by side, then paths and errors side by side, toolkit, and at the bottom os and resources. A file
may include its own layer's headers and those of any lower layer, never a layer above it nor a
neighbour on the same level.

Two ways in are read:
- every #include of src/, in quotes or in angle brackets, with any `..` resolved against the
  including file's folder; a quoted include must name a file of src/;
- with --compile-commands, the include folders the build gives each compiled file
  (-I, -iquote, -isystem, -idirafter) and the files it forces in (-include, -imacros): a folder of
  a layer above or beside the file's own, or one that holds all of src/, reaches around the rule.

Each problem is printed on a line of its own (FILE:LINE for an include) and the check exits 1.
"""
import argparse
import json
import os
import pathlib
import re
import shlex
import sys

# Folder below src/ -> height of its layer. Sub-folders (win32/, posix/, dialog/) belong to their
# folder; app/pages is a layer of its own above app.
LAYERS = {
    "app/pages": 8,
    "app": 7,
    "remove": 6,
    "engine": 5,
    "register": 4,
    "profile": 3,
    "archive": 3,
    "paths": 2,
    "errors": 2,
    "toolkit": 1,
    "os": 0,
    "resources": 0,
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".rc")
DIRECTIVE = re.compile(r"^\s*#\s*(include|include_next|import)\b\s*(.*)$")
INCLUDE = re.compile(r'^(?:"([^"]+)"|<([^>]+)>)')
FOLDER_OPTIONS = ("-I", "-iquote", "-isystem", "-idirafter")
FILE_OPTIONS = ("-include", "-imacros")
TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def layer_of(relative_path):
    """The layer folder that holds a path below src/, or None for a path outside every layer."""
    parts = pathlib.PurePosixPath(relative_path).parts
    if len(parts) >= 2 and "/".join(parts[:2]) in LAYERS:
        return "/".join(parts[:2])
    if parts and parts[0] in LAYERS:
        return parts[0]
    return None


def below(path, folder):
    """True when path is folder itself or lies inside it (both absolute and normalized)."""
    return path == folder or path.startswith(folder.rstrip("/") + "/")


class Checker:
    def __init__(self, src):
        self.src = os.path.normpath(os.path.abspath(src))
        self.project = os.path.dirname(self.src)
        self.problems = 0

    def report(self, text):
        print(text)
        self.problems += 1

    def shown(self, path):
        """A path as printed: relative to the project when inside it."""
        if below(path, self.project) and path != self.project:
            return os.path.relpath(path, self.project)
        return path

    def relative(self, path):
        """A path below src/ relative to it, or None for a path outside src/."""
        if below(path, self.src) and path != self.src:
            return os.path.relpath(path, self.src).replace(os.sep, "/")
        return None

    def judge(self, own, target_relative):
        """'above' or 'beside' when layer own may not reach target_relative, else None."""
        target = layer_of(target_relative)
        if target is None or target == own or LAYERS[target] < LAYERS[own]:
            return None
        return "above" if LAYERS[target] > LAYERS[own] else "beside"

    def outside_file(self, name):
        """A file of the project outside src/ that name reaches from a top-level folder, if any."""
        for top in sorted(os.listdir(self.project)):
            folder = os.path.join(self.project, top)
            if top.startswith((".", "build")) or folder == self.src or not os.path.isdir(folder):
                continue
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    # --- the includes written in the files ---

    def check_sources(self):
        for path in sorted(pathlib.Path(self.src).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(self.src).as_posix()
            own = layer_of(relative)
            if own is None:
                folder = "src/" + relative.split("/")[0] if "/" in relative else "src"
                self.report(f"src/{relative}: {folder} is no layer of check_layers.py; "
                            f"add it to LAYERS at its height")
                continue
            text = path.read_text(errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                self.check_directive(path, relative, own, number, line)

    def check_directive(self, path, relative, own, number, line):
        directive = DIRECTIVE.match(line)
        if not directive:
            return
        where = f"src/{relative}:{number}"
        written = INCLUDE.match(directive.group(2))
        if not written:
            self.report(f"{where}: {own} has an include the check cannot read "
                        f"({directive.group(2).strip()}); name the header in quotes")
            return
        quoted, angled = written.groups()
        name = quoted or angled
        shown = f'"{name}"' if quoted else f"<{name}>"
        beside_file = os.path.normpath(os.path.join(str(path.parent), name))
        from_src = os.path.normpath(os.path.join(self.src, name))
        if ".." in pathlib.PurePosixPath(name).parts:
            # Only a file found beside the including one has a known place: through an include
            # folder, even one of a lower layer, ".." climbs to any layer.
            if not os.path.isfile(beside_file):
                self.report(f"{where}: {own} includes {shown}, a path with .. that names no file "
                            f"beside it; write the path from src/")
                return
            resolved = beside_file
        elif quoted and os.path.isfile(beside_file):
            resolved = beside_file
        elif os.path.isfile(from_src):
            resolved = from_src
        else:
            outside = self.outside_file(name)
            if outside:
                self.report(f"{where}: {own} includes {shown}, which names "
                            f"{self.shown(outside)} outside src/")
            elif quoted:
                self.report(f"{where}: {own} includes {shown}, which names no file of src/ "
                            f"(a header from outside the project goes in <...>)")
            return  # a system or library header
        target_relative = self.relative(resolved)
        if target_relative is None:
            self.report(f"{where}: {own} includes {shown} ({self.shown(resolved)}), "
                        f"which lies outside src/")
            return
        position = self.judge(own, target_relative)
        if position:
            via = "" if target_relative == name else f" ({target_relative})"
            self.report(f"{where}: {own} includes {shown}{via}, a layer {position} it")

    # --- the include folders the build gives each file ---

    def check_compile_commands(self, commands_path):
        try:
            with open(commands_path, encoding="utf-8") as stream:
                entries = json.load(stream)
        except (OSError, ValueError) as error:
            self.report(f"{commands_path}: cannot be read ({error}); configure with "
                        f"CMAKE_EXPORT_COMPILE_COMMANDS=ON")
            return
        # One line per target and problem, naming the first file it concerns: a folder given to a
        # target reaches every file of it.
        found = {}
        for entry in entries:
            directory = entry.get("directory", ".")
            arguments = entry.get("arguments") or shlex.split(entry.get("command", ""))
            file = os.path.normpath(os.path.join(directory, entry.get("file", "")))
            target = next((m.group(1) for m in map(TARGET.search, arguments) if m), "?")
            for option, value in self.include_options(arguments):
                folder = os.path.normpath(os.path.join(directory, value))
                problem = self.judge_folder(file, option, folder)
                if problem:
                    found.setdefault((target, problem), []).append(self.shown(file))
        for (target, problem), files in sorted(found.items()):
            files = sorted(set(files))
            more = f" and {len(files) - 1} more" if len(files) > 1 else ""
            self.report(f"compile_commands.json: target {target} gives {problem} "
                        f"({files[0]}{more})")

    @staticmethod
    def include_options(arguments):
        """(option, value) for every include folder and forced file of one command line."""
        index = 0
        while index < len(arguments):
            argument = arguments[index]
            if argument in FOLDER_OPTIONS + FILE_OPTIONS and index + 1 < len(arguments):
                yield argument, arguments[index + 1]
                index += 1
            elif argument.startswith("-I") and len(argument) > 2:
                yield "-I", argument[2:]
            else:
                for option in FOLDER_OPTIONS[1:]:
                    if argument.startswith(option + "/"):
                        yield option, argument[len(option):]
            index += 1

    def judge_folder(self, file, option, folder):
        """What is wrong with one include folder or forced file of one compiled file, or None."""
        if option in FILE_OPTIONS:
            what = "the forced include"
        elif below(self.src, folder) and folder != self.src:
            return f"the include folder {self.shown(folder)} ({option}), which holds all of src/"
        else:
            what = "the include folder"
        own_relative = self.relative(file)
        if own_relative is None:
            return None  # tools, tests, fuzz and bench may use every layer
        own = layer_of(own_relative)
        target_relative = self.relative(folder)
        if own is None or target_relative is None:
            return None  # src/ itself: its names are read in the files; or a folder outside it
        position = self.judge(own, target_relative)
        if position:
            return f"{what} {self.shown(folder)} ({option}), a layer {position} {own}"
        # A folder of a lower layer may still hold a higher one (src/app holds src/app/pages).
        for layer in sorted(LAYERS):
            if below(os.path.join(self.src, layer), folder) and self.judge(own, layer):
                return (f"{what} {self.shown(folder)} ({option}), which holds src/{layer}, "
                        f"a layer {self.judge(own, layer)} {own}")
        return None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", help="the src/ folder to check")
    parser.add_argument("--compile-commands", metavar="FILE",
                        help="compile_commands.json of a build of the tree")
    arguments = parser.parse_args(argv[1:])
    checker = Checker(arguments.src)
    checker.check_sources()
    if arguments.compile_commands:
        checker.check_compile_commands(arguments.compile_commands)
    if checker.problems:
        print(f"{checker.problems} problem(s) break the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
