"""1.44 MB FAT floppy images in a DosDrive, made and read from the host with mtools, and the
batch lines that put one into drive B:. On the DOSBox engines a batch mounts an image with
mount_line() and must unmount it with UNMOUNT before the run ends (DOSBox-X writes an image back
only then). On FreeDOS the same lines are HOSTDISK's, which asks the host to change the disk in
the machine's floppy drive B:, a 1.44 MB drive as qemu's floppy controller has it (a smaller
disk in it cannot be written there)."""

import re
import tempfile

from dos_programs import program_path
from engines import ENGINE, KERNELS
from mtools import mtools

DISK_LETTER = "B"
# The boot sector's OEM name. MS-DOS 4.00 takes a disk with mformat's for one it cannot read
# ("General failure"), and reads a disk of media byte F0h as one formatted single-sided before
# DOS 3.20, of one sector a cluster, unless the name's version at offset 8 is 3.2 or later: its
# own "MSDOS4.0" has "4." there, so a disk of two-sector clusters that so names itself is
# misread.
OEM_NAME = b"MSDOS3.3"
SECTOR = 512


def mount_line(name, read_only=False):
    """The batch line that puts the image `name` (in C:'s root) into B:."""
    if ENGINE in KERNELS:
        return "HOSTDISK %s %s%s" % (DISK_LETTER, name, " RO" if read_only else "")
    return "IMGMOUNT %s %s -t floppy%s" % (DISK_LETTER, name, " -ro" if read_only else "")


# The batch line that takes the image out of B: again.
UNMOUNT = ("HOSTDISK " if ENGINE in KERNELS else "IMGMOUNT -U ") + DISK_LETTER


def image_path(dos_path):
    """mtools' name of a path on the image ("DOORS\\RUNGAMES.BAT": "::/DOORS/RUNGAMES.BAT")."""
    return "::/" + dos_path.replace("\\", "/").strip("/")


class FloppyImage:
    """A freshly formatted image `name` in the drive's root (mformat -C -f 1440), with clusters
    of `cluster_sectors` sectors."""

    def __init__(self, drive, name, cluster_sectors=2):
        self.name = name
        self.path = drive.host_path(name)
        self.cluster_bytes = cluster_sectors * SECTOR
        self.mtools("mformat", "-C", "-f", "1440", "-c", str(cluster_sectors), "::")
        with open(self.path, "r+b") as f:
            f.seek(3)
            f.write(OEM_NAME)

    def mtools(self, command, *args):
        return mtools(command, self.path, *args)

    def mkdir(self, dos_path):
        self.mtools("mmd", image_path(dos_path))

    def write(self, dos_path, data):
        """Creates or replaces a file; `data` is bytes, or text written as Latin-1."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        with tempfile.NamedTemporaryFile() as f:
            f.write(data)
            f.flush()
            self.mtools("mcopy", "-o", f.name, image_path(dos_path))

    def install(self, program, dos_path):
        """Copies a built program or tool into the image under `dos_path`."""
        self.mtools("mcopy", "-o", program_path(program), image_path(dos_path))

    def set_attributes(self, dos_path, flags):
        """Sets attributes as mattrib takes them: "+h", "+s", "+r"."""
        self.mtools("mattrib", *flags.split(), image_path(dos_path))

    def attributes(self, dos_path):
        """The set of the file's attribute letters among H, S and R."""
        listing = self.mtools("mattrib", image_path(dos_path)).decode("latin-1")
        return set(listing.split("::")[0]) & set("HSR")

    def read(self, dos_path):
        return self.mtools("mcopy", "-n", image_path(dos_path), "-")

    def names(self, directory=""):
        """The names in a directory (hidden and system files included; directories end in
        \\), without . and .."""
        listing = self.mtools("mdir", "-a", "-b", image_path(directory)).decode("latin-1")
        prefix = image_path(directory).rstrip("/") + "/"
        names = []
        for line in listing.splitlines():
            name = line[len(prefix):] if line.startswith(prefix) else line
            if name.rstrip("/") not in ("", ".", ".."):
                names.append(name.replace("/", "\\"))
        return sorted(names)

    def files_in(self, directory):
        """{name: bytes} of the files in a directory, hidden and system files included."""
        return {name: self.read(directory + "\\" + name) for name in self.names(directory)
                if not name.endswith("\\")}

    def free_bytes(self):
        listing = self.mtools("mdir", "-a", "::").decode("latin-1")
        return int(re.search(r"([\d ]+) bytes free", listing).group(1).replace(" ", ""))

    def fill(self, free_clusters):
        """Leaves exactly `free_clusters` clusters free, with a file FILLER in the root."""
        self.write("FILLER", bytes(self.free_bytes() - free_clusters * self.cluster_bytes))
        assert self.free_bytes() == free_clusters * self.cluster_bytes

    def image_bytes(self):
        with open(self.path, "rb") as f:
            return f.read()
