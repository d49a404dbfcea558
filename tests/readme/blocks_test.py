#!/usr/bin/env python3
"""blocks.py finds each README block by the first line blocks.md names, and
says which block changed when the two files disagree.

Usage: blocks_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

BLOCKS_PY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blocks.py")

NAMES = """# How the blocks are run

## recipe
first line: bash scripts/deps.sh web

## example
first line: $ build/bin/yuanfen --version
"""

README = """# A readme

Some prose.

```sh
bash scripts/deps.sh web     # what it installs
cmake --preset web
```

More prose, and a block of another kind:

```text
not a block anyone runs
```

```console
$ build/bin/yuanfen --version
yuanfen 1.1.0
```
"""


def run(readme, names, *args):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in (("README.md", readme), ("blocks.md", names)):
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "w", encoding="utf-8") as file:
                file.write(text)
        done = subprocess.run([sys.executable, BLOCKS_PY, *paths, *args],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout, done.stderr


class Blocks(unittest.TestCase):
    def test_reads_each_block_from_the_readme(self):
        cases = [
            ("a recipe, its comment and all", ("body", "recipe"),
             "bash scripts/deps.sh web     # what it installs\ncmake --preset web\n"),
            ("an example", ("body", "example"), "$ build/bin/yuanfen --version\nyuanfen 1.1.0\n"),
            ("the sh sections", ("sections", "sh"), "recipe\n"),
            ("the console sections", ("sections", "console"), "example\n"),
            ("the files agree", ("check",), ""),
        ]
        for name, args, expected in cases:
            with self.subTest(name):
                status, out, err = run(README, NAMES, *args)
                self.assertEqual((status, out), (0, expected), err)

    def test_prose_and_a_recipe_comment_may_change(self):
        readme = README.replace("Some prose.", "Other prose.").replace("# what it installs", "# the page")
        self.assertEqual(run(readme, NAMES, "check")[:2], (0, ""))

    def test_says_which_block_the_files_disagree_on(self):
        cases = [
            ("an example's first line changed",
             README.replace("$ build/bin/yuanfen --version", "$ build/bin/yuanfen -v"), NAMES,
             ['blocks.md\'s section "example" names the block that begins "$ build/bin/yuanfen --version", '
              "which README.md does not show",
              'README.md line 17 begins a console block, "$ build/bin/yuanfen -v", that blocks.md does not name']),
            ("a block blocks.md does not name",
             README + "\n```sh\nbash scripts/run.sh\n```\n", NAMES,
             ['README.md line 22 begins a sh block, "bash scripts/run.sh", that blocks.md does not name']),
            ("a section whose block went",
             README, NAMES + "\n## gone\nfirst line: sudo apt remove yuanfen\n",
             ['blocks.md\'s section "gone" names the block that begins "sudo apt remove yuanfen"']),
            ("two blocks with one first line",
             README + "\n```sh\nbash scripts/deps.sh web\n```\n", NAMES,
             ['README.md shows 2 blocks that begin "bash scripts/deps.sh web" (lines 6, 22)']),
        ]
        for name, readme, names, messages in cases:
            with self.subTest(name):
                status, out, _ = run(readme, names, "check")
                self.assertEqual(status, 1)
                self.assertEqual(len(out.splitlines()), len(messages), out)
                for message in messages:
                    self.assertIn(message, out)

    def test_refuses_files_it_cannot_read_as_written(self):
        cases = [
            ("a block never closed", README + "\n```sh\nbash scripts/run.sh\n", NAMES, "recipe",
             "the block that opens on line 21 is never closed"),
            ("a section with no first line", README, NAMES + "\n## empty\n", "recipe",
             'section "empty" has no "first line: " line'),
            ("a body asked of no such section", README, NAMES, "nowhere", 'blocks.md has no section "nowhere"'),
        ]
        for name, readme, names, section, message in cases:
            with self.subTest(name):
                status, _, err = run(readme, names, "body", section)
                self.assertEqual(status, 1)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
