"""A script that another program makes between the search that found it missing and the create,
or between the create's own last lookup and the making of the file: the create takes it, in
whatever case it was made, and replaces it; no two files of one DOS name are left."""

import os
import unittest

import faults as f
import harness as h


class MadeSinceTheSearch(f.FaultCase):
    # The host name that the other program gives the file.
    SPELLINGS = ["EXTRF.BAT", "extrf.bat", "ExtrF.Bat"]

    def test_the_create_takes_and_replaces_it(self):
        expected = h.expected_scripts("D:\\")
        for made in self.SPELLINGS:
            with self.subTest(made=made):
                self.setUp()
                drive = self.failing_disk(self.root / "disk", "appear:" + made)
                code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
                self.assertEqual((code, out), (0, f.ANNOUNCED), "no question, no report")
                names = [made if n == "EXTRF.BAT" else n for n in h.SCRIPT_NAMES]
                self.assertEqual(sorted(os.listdir(drive)), sorted(names))
                self.assertEqual((drive / made).read_bytes(), expected["EXTRF.BAT"])
                self.assert_scripts(drive, expected, [n for n in h.SCRIPT_NAMES if n != "EXTRF.BAT"])



class MadeSinceTheLastLookup(f.FaultCase):
    SPELLINGS = ["extrf.bat", "ExtrF.Bat", "EXTRF.BAT"]

    def test_the_create_takes_and_replaces_it(self):
        expected = h.expected_scripts("D:\\")
        for made in self.SPELLINGS:
            with self.subTest(made=made):
                self.setUp()
                drive = self.failing_disk(self.root / "disk", "twin:" + made)
                code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
                self.assertEqual((code, out), (0, f.ANNOUNCED), "no question, no report")
                names = [made if n == "EXTRF.BAT" else n for n in h.SCRIPT_NAMES]
                self.assertEqual(sorted(os.listdir(drive)), sorted(names))
                self.assertEqual((drive / made).read_bytes(), expected["EXTRF.BAT"])
                others = [n for n in h.SCRIPT_NAMES if n != "EXTRF.BAT"]
                self.assert_scripts(drive, expected, others)


if __name__ == "__main__":
    unittest.main()
