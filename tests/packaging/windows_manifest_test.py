# SPDX-License-Identifier: Apache-2.0
"""The application manifest embedded in each Windows program: present as
RT_MANIFEST 1, well formed, and asking Windows for what the programs rely on."""
import os
import unittest
import xml.etree.ElementTree as ElementTree

from pe_resources import RT_MANIFEST, resource

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SETTINGS_2019 = "{http://schemas.microsoft.com/SMI/2019/WindowsSettings}"

# Each setting of windowsSettings and the value it must have.
WINDOWS_SETTINGS = [
    (SETTINGS_2016 + "dpiAwareness", "PerMonitorV2"),
    (SETTINGS_2005 + "dpiAware", "true/pm"),
    (SETTINGS_2016 + "longPathAware", "true"),
    (SETTINGS_2019 + "activeCodePage", "UTF-8"),
]


def programs():
    return os.environ["CORVANE_WINDOWS_PROGRAMS"].split(";")


class EmbeddedManifest(unittest.TestCase):
    def manifest(self, program):
        return ElementTree.fromstring(resource(program, RT_MANIFEST, 1))

    def test_windows_settings(self):
        for program in programs():
            settings = self.manifest(program).find(
                f"{ASM_V3}application/{ASM_V3}windowsSettings")
            self.assertIsNotNone(settings, program)
            for tag, value in WINDOWS_SETTINGS:
                with self.subTest(program=program, setting=tag):
                    element = settings.find(tag)
                    self.assertIsNotNone(element)
                    self.assertEqual(element.text.strip(), value)

    def test_common_controls_version_6(self):
        for program in programs():
            with self.subTest(program=program):
                identities = self.manifest(program).findall(
                    f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity")
                controls = [i.attrib for i in identities
                            if i.get("name") == "Microsoft.Windows.Common-Controls"]
                self.assertEqual(len(controls), 1)
                self.assertEqual(controls[0]["version"], "6.0.0.0")
                self.assertEqual(controls[0]["publicKeyToken"], "6595b64144ccf1df")

    def test_runs_as_the_user(self):
        for program in programs():
            with self.subTest(program=program):
                level = self.manifest(program).find(
                    f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                    f"{ASM_V3}requestedExecutionLevel")
                self.assertEqual(level.get("level"), "asInvoker")


if __name__ == "__main__":
    unittest.main()
