"""mtools run from the host on a FAT image: the floppy images of the DOS tests and FreeDOS's
drive C:. An image inside a hard disk is named with its offset, as mtools takes it
("C.IMG@@32256")."""

import os
import subprocess

# No configuration of the user's own, and no complaint about the geometry mformat chose.
ENV = dict(os.environ, MTOOLSRC="/dev/null", MTOOLS_SKIP_CHECK="1")


def mtools(command, image, *args):
    """Runs an mtools command (mformat, mcopy, mdir, ...) on `image`; its standard output."""
    result = subprocess.run([command, "-i", image] + list(args), env=ENV,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise AssertionError("%s %s failed: %s" % (command, " ".join(args),
                                                   result.stderr.decode(errors="replace")))
    return result.stdout
