"""360 KB FAT floppy images in a DosDrive, made and read from the host with mtools. A batch
mounts one as D: with mount_line() and must unmount it with UNMOUNT before the run ends:
DOSBox-X writes an image back only then."""

import os
import re
import subprocess
import tempfile

from dosbox import program_path

DISK_LETTER = "D"
UNMOUNT = "IMGMOUNT -U " + DISK_LETTER
SECTOR = 512
# No configuration of the user's own, and no complaint about the geometry mformat chose.
MTOOLS_ENV = dict(os.environ, MTOOLSRC="/dev/null", MTOOLS_SKIP_CHECK="1")


def mount_line(name, read_only=False):
    """The batch line that mounts the image `name` (in C:'s root) as D:."""
    return "IMGMOUNT %s %s -t floppy%s" % (DISK_LETTER, name, " -ro" if read_only else "")


def image_path(dos_path):
    """mtools' name of a path on the image ("DOORS\\RUNGAMES.BAT": "::/DOORS/RUNGAMES.BAT")."""
    return "::/" + dos_path.replace("\\", "/").strip("/")


class FloppyImage:
    """A freshly formatted image `name` in the drive's root (mformat -C -f 360), with clusters of
    `cluster_sectors` sectors (mformat's own choice for 360 KB is 2)."""

    def __init__(self, drive, name, cluster_sectors=2):
        self.name = name
        self.path = drive.host_path(name)
        self.cluster_bytes = cluster_sectors * SECTOR
        self.mtools("mformat", "-C", "-f", "360", "-c", str(cluster_sectors), "::")

    def mtools(self, command, *args):
        result = subprocess.run([command, "-i", self.path] + list(args), env=MTOOLS_ENV,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise AssertionError("%s %s failed: %s" % (command, " ".join(args),
                                                       result.stderr.decode(errors="replace")))
        return result.stdout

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
