#!/usr/bin/env python3
"""Checks every #include of the C++ sources against tools/check/includes.txt.

    check_includes.py [root]      default: the repository this script is in

Prints one line per broken rule (path:line: what), and one per row of the table that allows
more than the code uses (includes.txt:line: what), and exits 1 when there is one. The rules
and their reasons are in the table."""
import fnmatch
import os
import posixpath
import re
import subprocess
import sys

SOURCE_ENDINGS = (".cpp", ".cc", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:<([^>\n]*)>|"([^"\n]*)"|(.*))', re.M)
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*")

# The headers of the C++20 standard library, the C library's in their <cname> form included:
# the only <angle> headers a source may include without a row of the table.
STANDARD_LIBRARY = frozenset("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution filesystem format
    forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
    iterator latch limits list locale map memory memory_resource mutex new numbers numeric
    optional ostream queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
    string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())


class Table:
    def __init__(self, text):
        self.rooms = {}  # folder -> (rooms it may include, rooms whose inside it may include)
        self.faces = {}  # folder -> header names relative to the folder
        self.system = []  # (pattern, rooms)
        self.symbols = []  # (pattern, rooms)
        self.generated = {}  # name -> rooms
        self.line = {}  # ("room", folder), ("face", folder, header), (kind, pattern) -> row's line
        self.errors = []
        for number, line in enumerate(text.splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            head, _, tail = line.partition(":")
            words = head.split()
            values = tail.split()
            if len(words) < 2 or not _ or (len(words) > 2 and words[0] != "system"):
                self.errors.append(f"includes.txt:{number}: not a row: {line}")
                continue
            kind, names = words[0], words[1:]
            name = names[0]
            if kind == "room":
                self.rooms[name] = ({v.rstrip("*") for v in values},
                                    {v[:-1] for v in values if v.endswith("*")})
                self.line[("room", name)] = number
            elif kind == "face":
                self.faces.setdefault(name, set()).update(values)
                for header in values:
                    self.line[("face", name, header)] = number
            elif kind == "system":
                for pattern in names:
                    self.system.append((pattern, set(values)))
                    self.line[("system", pattern)] = number
            elif kind == "symbol":
                self.symbols.append((name, set(values)))
                self.line[("symbol", name)] = number
            elif kind == "generated":
                self.generated[name] = set(values)
                self.line[("generated", name)] = number
            else:
                self.errors.append(f"includes.txt:{number}: unknown kind of row: {kind}")
        named = [r for allowed, _ in self.rooms.values() for r in allowed]
        named += list(self.faces)
        named += [r for _, rooms in self.system + self.symbols for r in rooms]
        named += [r for rooms in self.generated.values() for r in rooms]
        for room in sorted(set(named) - set(self.rooms)):
            self.errors.append(f"includes.txt: {room} is named but has no room row")

    def room_of(self, path):
        folder = posixpath.dirname(path)
        while folder:
            if folder in self.rooms:
                return folder
            folder = posixpath.dirname(folder)
        return None


def strip_comments(text, strings_too=False):
    """Blanks comments (and, if asked, string and character literals), keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_end = text.find("(", i)
            delimiter = ")" + text[i + 2:open_end] + '"'
            j = text.find(delimiter, open_end)
            j = n if j < 0 else j + len(delimiter)
            literal = text[i:j]
            out.append(re.sub(r"[^\n]", " ", literal) if strings_too else literal)
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i) if strings_too else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def check(table, files):
    """files: {path from the root: text}. Returns the broken rules as 'path:line: what'."""
    errors = list(table.errors)
    for path in sorted(files):
        room = table.room_of(path)
        if room is None:
            errors.append(f"{path}:1: no room row holds {posixpath.dirname(path) or '.'}")
            continue
        allowed, inside = table.rooms[room]
        code = strip_comments(files[path])
        for match in INCLUDE.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            angle, quoted, other = match.groups()
            where = f"{path}:{line}: "
            if angle is not None:
                if angle in STANDARD_LIBRARY:
                    continue
                rooms = set().union(*[rooms for pattern, rooms in table.system
                                      if fnmatch.fnmatchcase(angle, pattern)])
                if not rooms:
                    errors.append(where + f"<{angle}> is no C++ standard header, and no row of "
                                  "the table allows it")
                elif room not in rooms:
                    errors.append(where + f"<{angle}> only in {' '.join(sorted(rooms))}")
            elif quoted is not None:
                errors += [where + e for e in check_quoted(table, files, path, room, quoted)]
            else:
                errors.append(where + f"an include the table cannot follow: {other.strip()}")
        bare = strip_comments(files[path], strings_too=True)
        for pattern, rooms in table.symbols:
            if room in rooms:
                continue
            for match in IDENTIFIER.finditer(bare):
                if fnmatch.fnmatchcase(match.group(), pattern):
                    line = bare.count("\n", 0, match.start()) + 1
                    errors.append(f"{path}:{line}: {match.group()} only in {' '.join(sorted(rooms))}")
                    break
    return errors


def unused(table, files):
    """The rows of the table that allow more than the sources use, as 'includes.txt:line: what'.

    A room that may include another includes at least one of its headers; one that may look
    inside it includes one of its inside headers; a header on a face is included by a room that
    sees no more than that face; a system header, a generated file and a symbol allowed in a
    room occur in one of its sources."""
    used = set()
    for path in sorted(files):
        room = table.room_of(path)
        if room is None:
            continue
        code = strip_comments(files[path])
        for match in INCLUDE.finditer(code):
            angle, quoted, _ = match.groups()
            if angle is not None:
                used.update(("system", p, room) for p, rooms in table.system
                            if room in rooms and fnmatch.fnmatchcase(angle, p))
            elif quoted in table.generated:
                used.add(("generated", quoted, room))
            elif quoted in files:
                target = table.room_of(quoted)
                if target is None or target == room or room not in table.rooms:
                    continue
                used.add(("room", room, target))
                header = posixpath.relpath(quoted, target)
                if header not in table.faces.get(target, {header}):
                    used.add(("inside", room, target))
                elif target not in table.rooms[room][1]:
                    used.add(("face", target, header))
        bare = strip_comments(files[path], strings_too=True)
        for pattern, rooms in table.symbols:
            if room in rooms and any(fnmatch.fnmatchcase(m.group(), pattern)
                                     for m in IDENTIFIER.finditer(bare)):
                used.add(("symbol", pattern, room))

    found = []
    for room, (allowed, inside) in sorted(table.rooms.items()):
        where = f"includes.txt:{table.line[('room', room)]}: "
        for target in sorted(allowed):
            if ("room", room, target) not in used:
                found.append(where + f"{room} may include {target}, but none of its sources does")
            elif target in inside and ("inside", room, target) not in used:
                found.append(where + f"{room} may look inside {target}, but includes only its face")
    for target, headers in sorted(table.faces.items()):
        for header in sorted(headers):
            where = f"includes.txt:{table.line[('face', target, header)]}: "
            if posixpath.join(target, header) not in files:
                found.append(where + f"{target}/{header} is on the face but no file of the tree")
            elif ("face", target, header) not in used:
                found.append(where + f"{target}/{header} is on the face, but no room that sees "
                             f"only the face of {target} includes it")
    for kind, rows in (("system", table.system), ("symbol", table.symbols),
                       ("generated", sorted(table.generated.items()))):
        for pattern, rooms in rows:
            where = f"includes.txt:{table.line[(kind, pattern)]}: "
            for room in sorted(rooms):
                if (kind, pattern, room) not in used:
                    shown = f"<{pattern}>" if kind == "system" else pattern
                    found.append(where + f"{shown} is allowed in {room}, but none of its sources "
                                 "has it")
    return found


def check_quoted(table, files, path, room, header):
    if header in table.generated:
        rooms = table.generated[header]
        return [] if room in rooms else [f'"{header}" only in {" ".join(sorted(rooms))}']
    if header not in files:
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(path), header))
        if beside in files:
            return [f'"{header}": write it from the root, "{beside}"']
        return [f'"{header}" is no file of the tree']
    target = table.room_of(header)
    if target == room:
        return []
    if target not in table.rooms[room][0]:
        return [f'{room} may not include {target}: "{header}"']
    face = table.faces.get(target)
    if face is not None and target not in table.rooms[room][1]:
        if posixpath.relpath(header, target) not in face:
            return [f'"{header}" is inside {target}; its face is {" ".join(sorted(face))}']
    return []


def source_paths(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.splitlines()
        return [p for p in listed if p.endswith(SOURCE_ENDINGS) and os.path.isfile(os.path.join(root, p))]
    except (OSError, subprocess.CalledProcessError):
        pass
    # Not a checkout (a source archive): every source outside the build folders.
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [s for s in subfolders if not s.startswith(".")
                         and not os.path.exists(os.path.join(folder, s, "CMakeCache.txt"))]
        for name in names:
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    with open(os.path.join(root, "tools", "check", "includes.txt"), encoding="utf-8") as f:
        table = Table(f.read())
    files = {}
    for path in source_paths(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            files[path] = f.read()
    errors = check(table, files) + unused(table, files)
    for error in errors:
        print(error)
    if errors:
        print(f"check_includes: {len(errors)} include(s) or row(s) break tools/check/includes.txt",
              file=sys.stderr)
        return 1
    print(f"check_includes: {len(files)} sources keep tools/check/includes.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
