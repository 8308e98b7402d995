#!/usr/bin/env python3
"""The include check against the real table, on small made-up trees."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "includes.txt"), encoding="utf-8") as f:
    TABLE = check_includes.Table(f.read())

# Headers the made-up sources include.
HEADERS = {
    "platform/graphics.h": "",
    "platform/backend.h": "",
    "platform/window/window_system.h": "",
    "platform/window/scaler.h": "",
    "game/playfield.h": "",
    "base/globals.h": "",
}


def errors_for(path, text):
    return check_includes.check(TABLE, dict(HEADERS, **{path: text}))


class CheckIncludesTest(unittest.TestCase):
    def test_broken_rules_are_reported_with_their_line(self):
        cases = [
            # SDL outside the window backend, by include or by a hand-written declaration.
            ("game/stones.cpp", "#include <SDL2/SDL.h>\n", "<SDL2/SDL.h> only in platform/window"),
            ("game/stones.cpp", "#include <SDL.h>\n", "<SDL.h> only in platform/window"),
            ("game/stones.cpp", 'extern "C" int SDL_Init(unsigned);\n', "SDL_Init only in"),
            # The platform's inside from a game room, and the window backend's from the platform.
            ("game/stones.cpp", '#include "platform/backend.h"\n', "is inside platform"),
            ("gfx/menu.cpp", '#include "platform/window/window_system.h"\n', "gfx may not include platform/window"),
            ("platform/window_host.cpp", '#include "platform/window/scaler.h"\n', "is inside platform/window"),
            # An edge the table does not allow: the old circle and an upward include.
            ("options/field_size_dialogs.cpp", '#include "game/playfield.h"\n', "options may not include game"),
            ("base/globals.cpp", '#include "game/playfield.h"\n', "base may not include game"),
            # Ways around the table.
            ("gfx/menu.cpp", '#include "../game/playfield.h"\n', "write it from the root"),
            ("game/stones.cpp", "#define H <SDL.h>\n#include H\n", "cannot follow"),
            ("game/stones.cpp", '#include "game/missing.h"\n', "no file of the tree"),
            ("newroom/thing.cpp", '#include "base/globals.h"\n', "no room row holds newroom"),
            ("game/stones.cpp", "#include <gtest/gtest.h>\n", "only in tests"),
            # Game rooms have the C++ standard library and nothing else of the system: what the
            # window backend uses is refused there, and so is what no row allows anywhere.
            ("game/stones.cpp", "#include <sys/shm.h>\n", "<sys/shm.h> only in bench platform/window"),
            ("game/stones.cpp", "#include <X11/Xlib.h>\n", "<X11/Xlib.h> only in bench platform/window tests"),
            ("gfx/menu.cpp", "#include <unistd.h>\n", "<unistd.h> only in"),
            ("game/stones.cpp", "#include <xcb/xcb.h>\n", "no row of the table allows it"),
            ("game/stones.cpp", "#include <wayland-client.h>\n", "no row of the table allows it"),
            ("game/stones.cpp", "#include <GL/gl.h>\n", "no row of the table allows it"),
            ("shell/main_menu.cpp", "#include <stdio.h>\n", "no C++ standard header"),
            ("platform/files.cpp", "#include <sys/socket.h>\n", "no row of the table allows it"),
            ("tests/x_test.cpp", "#include <cstdio>\n#include <xcb/xcb.h>\n", "no row"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                errors = errors_for(path, text)
                self.assertEqual(len(errors), 1, errors)
                line = text.count("\n")
                self.assertTrue(errors[0].startswith(f"{path}:{line}: "), errors)
                self.assertIn(expected, errors[0])

    def test_allowed_edges_and_what_only_looks_like_one_pass(self):
        cases = [
            # A new source in the window backend may use SDL; tests may look inside.
            ("platform/window/canvas.cpp", "#include <SDL.h>\nvoid F() { SDL_Delay(1); }\n"),
            ("tests/platform/new_test.cpp", '#include "platform/backend.h"\n#include "platform/window/scaler.h"\n'),
            ("game/stones.cpp", '#include "platform/graphics.h"\n#include "base/globals.h"\n'),
            ("game/stones.cpp", "#include <cstdint>\n#include <string_view>\n#include <vector>\n"),
            ("platform/window/x11.cpp", "#include <sys/shm.h>\n#include <X11/Xlib.h>\n"),
            ("platform/files.cpp", "#include <fcntl.h>\n#include <unistd.h>\n"),
            ("tests/x_test.cpp", "#include <sys/wait.h>\n#include <gtest/gtest.h>\n"),
            ("platform/text_render.cpp", '#include "console_glyphs.inc"\n'),
            # Comments and strings are no code.
            ("game/stones.cpp", "// #include <SDL.h>\n/* SDL_Init();\n#include <SDL.h> */\n"),
            ("tests/x_test.cpp", 'const char* v = "SDL_VIDEODRIVER"; auto r = R"(SDL_Quit())";\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(errors_for(path, text), [])

    def test_a_row_wider_than_the_code_is_an_error_of_the_table(self):
        table = check_includes.Table(
            "room game : gfx platform\n"       # 1
            "room gfx : platform*\n"           # 2
            "room platform :\n"                # 3
            "face platform : graphics.h files.h\n"  # 4
            "system unistd.h fcntl.h : platform game\n"  # 5
            "symbol SDL_* : platform\n"        # 6
            "generated glyphs.inc : platform gfx\n")  # 7
        # Every permission used once: game draws with the face and a header of gfx, gfx looks
        # inside the platform, the platform files use the system and the generated file.
        game_a = ('#include "gfx/menu.h"\n#include "platform/graphics.h"\n#include "platform/files.h"\n'
                  "#include <unistd.h>\n#include <fcntl.h>\n")
        uses = {
            "game/a.cpp": game_a,
            "gfx/menu.h": '#include "platform/kernel.h"\n#include "glyphs.inc"\n',
            "gfx/b.cpp": '#include "platform/files.h"\n',
            "platform/graphics.h": "",
            "platform/files.h": "",
            "platform/kernel.h": "#include <fcntl.h>\n#include <unistd.h>\n",
            "platform/c.cpp": '#include "glyphs.inc"\n#include <fcntl.h>\nvoid F() { SDL_Quit(); }\n',
        }
        self.assertEqual(check_includes.unused(table, uses), [])
        cases = [
            ("game/a.cpp", game_a.replace('#include "gfx/menu.h"\n', ""),
             "includes.txt:1: game may include gfx, but none of its sources does"),
            ("gfx/menu.h", '#include "platform/graphics.h"\n#include "glyphs.inc"\n',
             "includes.txt:2: gfx may look inside platform, but includes only its face"),
            # files.h is left to a room that sees the whole platform anyway.
            ("game/a.cpp", game_a.replace('#include "platform/files.h"\n', ""),
             "includes.txt:4: platform/files.h is on the face, but no room that sees only the "
             "face of platform includes it"),
            ("game/a.cpp", game_a.replace("#include <unistd.h>\n", ""),
             "includes.txt:5: <unistd.h> is allowed in game, but none of its sources has it"),
            ("platform/c.cpp", '#include "glyphs.inc"\n#include <fcntl.h>\n// SDL_Quit();\n',
             "includes.txt:6: SDL_* is allowed in platform, but none of its sources has it"),
            ("gfx/menu.h", '#include "platform/kernel.h"\n',
             "includes.txt:7: glyphs.inc is allowed in gfx, but none of its sources has it"),
        ]
        for path, text, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(check_includes.unused(table, dict(uses, **{path: text})), [expected])
        files = dict(uses)
        del files["platform/files.h"]
        self.assertEqual(check_includes.unused(table, files),
                         ["includes.txt:4: platform/files.h is on the face but no file of the tree"])

    def test_a_row_naming_no_room_is_an_error_of_the_table(self):
        table = check_includes.Table("room game : gfx\nroom gfx : platfrom\n")
        self.assertEqual(table.errors, ["includes.txt: platfrom is named but has no room row"])


if __name__ == "__main__":
    unittest.main()
