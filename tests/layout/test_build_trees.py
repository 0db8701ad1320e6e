"""The build tree of a platform's project (cmake/platform_build.cmake) across a configure: kept when
it was made from the project's folder, made afresh when it was made from another one, as a tree
made before the project moved was; CMake refuses to configure such a tree from the new folder."""
import os
import pathlib
import subprocess
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
PROJECT = "cmake_minimum_required(VERSION 3.25)\nproject(platform_project NONE)\n"
# A project that builds the one in ../new as the main build does its DOS programs.
TOP = """cmake_minimum_required(VERSION 3.25)
project(top NONE)
include(cmake/platform_build.cmake)
add_platform_build(sub PLATFORM dos SOURCE ${CMAKE_SOURCE_DIR}/../new
  BUILD ${CMAKE_BINARY_DIR}/sub OUTPUT ${CMAKE_BINARY_DIR}/out)
"""


def cmake(*args):
    done = subprocess.run(["cmake", *map(str, args)], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


class PlatformBuildTree(unittest.TestCase):
    def test_a_tree_is_kept_or_made_afresh_by_the_folder_it_was_made_from(self):
        for made_from, kept in (("new", True), ("old", False)):
            with self.subTest(made_from=made_from), tempfile.TemporaryDirectory() as tmp:
                tmp = pathlib.Path(tmp)
                for folder in ("old", "new", "top"):
                    (tmp / folder).mkdir()
                    (tmp / folder / "CMakeLists.txt").write_text(PROJECT)
                (tmp / "top" / "CMakeLists.txt").write_text(TOP)
                (tmp / "top" / "cmake").symlink_to(REPO / "cmake")
                tree = tmp / "build" / "sub"
                status, output = cmake("-S", tmp / made_from, "-B", tree)
                self.assertEqual(status, 0, output)
                (tree / "marker").write_text("")

                status, output = cmake("-S", tmp / "top", "-B", tmp / "build")
                self.assertEqual(status, 0, output)
                status, output = cmake("--build", tmp / "build")
                self.assertEqual(status, 0, output)
                self.assertEqual((tree / "marker").exists(), kept)
                cache = (tree / "CMakeCache.txt").read_text()
                self.assertIn("CMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % (tmp / "new"), cache)


if __name__ == "__main__":
    unittest.main()
