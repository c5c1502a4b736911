# SPDX-License-Identifier: Apache-2.0
"""What scripts/setup installs for each profile, and that every build the
scripts run takes its parallel jobs from the one CORVANE_JOBS setting."""

import pathlib
import re
import subprocess
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"
TEST_TOOLS = {"tshark", "lintian", "openbox", "xvfb", "qemu-system-x86", "umockdev", "chromium"}
BUILD_NEEDS = {"g++", "cmake", "ninja-build", "pkg-config", "libusb-1.0-0-dev", "qt6-base-dev",
               "libcli11-dev", "nlohmann-json3-dev", "libpcap-dev", "zlib1g-dev", "libgtest-dev",
               "libsqlite3-dev"}


def packages(*arguments):
    listed = subprocess.run([SCRIPTS / "setup", "--list", *arguments], capture_output=True,
                            text=True, check=True).stdout
    return set(listed.split())


class SetupProfiles(unittest.TestCase):
    # (arguments, what the list must hold, what it must not)
    CASES = {
        "run: building corvane-cli only": (["run"], BUILD_NEEDS, TEST_TOOLS),
        "run with a package of a script's own": (["run", "librsvg2-bin"],
                                                 BUILD_NEEDS | {"librsvg2-bin"}, TEST_TOOLS),
        "test: everything": (["test"], BUILD_NEEDS | TEST_TOOLS - {"qemu-system-x86"}, set()),
        "no profile is test's": ([], BUILD_NEEDS | TEST_TOOLS - {"qemu-system-x86"}, set()),
        "packages alone come on top of test's": (["nsis"], TEST_TOOLS - {"qemu-system-x86"}
                                                 | {"nsis"}, set()),
    }

    def test_profiles(self):
        for name, (arguments, present, absent) in self.CASES.items():
            with self.subTest(name):
                listed = packages(*arguments)
                self.assertLessEqual(present, listed)
                self.assertFalse(absent & listed, listed)


class OneJobsSetting(unittest.TestCase):
    BUILDS = re.compile(r"\b(cmake --build|ctest --preset|make)\b")

    def test_every_build_takes_the_jobs_setting(self):
        for script in sorted(SCRIPTS.iterdir()):
            if not script.is_file() or not script.read_text().startswith("#!/usr/bin/env bash"):
                continue
            text = script.read_text()
            for line in text.splitlines():
                if not self.BUILDS.search(line) or line.lstrip().startswith("#"):
                    continue
                with self.subTest(script=script.name, line=line.strip()):
                    self.assertRegex(line, r'-j ?"\$jobs"')
                    self.assertIn("source scripts/jobs.sh", text)

    def test_a_jobs_setting_that_is_no_number_is_refused(self):
        for value in ("0", "many", "-3"):
            with self.subTest(value=value):
                run = subprocess.run(["bash", "-c", "source scripts/jobs.sh"], cwd=SCRIPTS.parent,
                                     env={"CORVANE_JOBS": value, "PATH": "/usr/bin:/bin"},
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 64, run.stderr)


if __name__ == "__main__":
    unittest.main()
