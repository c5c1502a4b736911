# SPDX-License-Identifier: Apache-2.0
"""scripts/check-doc-links on small pages: what it passes and what it names."""
import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_path = os.path.join(_here, "..", "..", "scripts", "check-doc-links")
_loader = importlib.machinery.SourceFileLoader("check_doc_links", _path)
_spec = importlib.util.spec_from_loader("check_doc_links", _loader)
check_doc_links = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_doc_links)

GUIDE = "# Guide\n\n## The station: `flash --station`\n\n## The camera's driver\n"


class DocLinks(unittest.TestCase):
    def problems(self, page):
        with tempfile.TemporaryDirectory() as root:
            os.mkdir(os.path.join(root, "docs"))
            with open(os.path.join(root, "docs", "guide.md"), "w", encoding="utf-8") as guide:
                guide.write(GUIDE)
            open(os.path.join(root, "docs", "window.png"), "w").close()
            path = os.path.join(root, "README.md")
            with open(path, "w", encoding="utf-8") as readme:
                readme.write(page)
            return [problem.split(": ", 1)[1] for problem in check_doc_links.broken_links(path)]

    def test_links_that_lead_somewhere(self):
        for page in [
            "![window](docs/window.png)",
            "[station](docs/guide.md#the-station-flash---station)",
            "[driver](docs/guide.md#the-cameras-driver)",
            "# Top\n\n[up](#top)",
            "[web](https://example.org/none.md)",
            "```\n[in a fence](docs/none.md)\n```",
            "`[in a code span](docs/none.md)`",
        ]:
            with self.subTest(page=page):
                self.assertEqual(self.problems(page), [])

    def test_links_that_lead_nowhere(self):
        for page, problem in [
            ("![window](window.png)", "window.png: no such file"),
            ("text\n[cli](docs/cli.md)", "docs/cli.md: no such file"),
            ("[x](docs/guide.md#the-station)", "docs/guide.md#the-station: no such heading"),
            ("# Top\n\n[here](#gone)", "#gone: no such heading"),
        ]:
            with self.subTest(page=page):
                self.assertEqual(self.problems(page), [problem])

    def test_the_line_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "page.md")
            with open(path, "w", encoding="utf-8") as page:
                page.write("one\n\n[gone](gone.md)\n")
            self.assertEqual(list(check_doc_links.broken_links(path)), [f"{path}:3: gone.md: no such file"])


if __name__ == "__main__":
    unittest.main()
