"""The kernels' hard disks: drive C:, a disk with one primary FAT partition, and the further
drives D:, E:, ... that a run may ask for, logical drives in the extended partition of one more
disk. Each drive is filled from a host folder before a run and emptied back into it afterwards,
with mtools; the DOS attributes read-only, hidden and system, which a host folder does not keep,
are set on the drive and read back from it by name."""

import os
import shutil
import struct

from mtools import mtools

SECTOR = 512
# The disks' geometry. Partitions start on a track and end on a cylinder boundary, as DOS's FDISK
# makes them: the kernels check the table's cylinder, head and sector values against the BIOS's
# geometry, and qemu even takes its geometry from them.
HEADS, TRACK_SECTORS = 16, 63
CYLINDER = HEADS * TRACK_SECTORS
# C: is 32 MB, the most that MS-DOS 4.00 takes without asking for SHARE ("large media").
C_CYLINDERS = 65
# A logical drive is one cylinder (about 470 KB, FAT12): enough for a row, and quick to make.
DRIVE_CYLINDERS = 1
FAT12, FAT16, EXTENDED = 0x01, 0x06, 0x05
# MS-DOS 4.00 trusts a hard disk's BPB only when the boot sector's OEM name starts with "MSDOS"
# (mformat writes its own); otherwise it makes up a layout and the drive looks empty.
OEM_NAME = b"MSDOS4.0"


def chs(sector):
    """The cylinder, head and sector bytes of a partition table entry for a sector number."""
    cylinder, rest = divmod(sector, CYLINDER)
    head, track_sector = divmod(rest, TRACK_SECTORS)
    return bytes([head, track_sector + 1 | (cylinder >> 2) & 0xC0, cylinder & 0xFF])


def entry(kind, first, count, start=None, active=False):
    """A partition table entry for sectors first .. first+count-1 of the disk, its start given
    as `start` (first when None: an extended partition's entries count from elsewhere)."""
    return (bytes([0x80 if active else 0]) + chs(first) + bytes([kind])
            + chs(first + count - 1) + struct.pack("<II", first if start is None else start,
                                                   count))


def table(*entries):
    """A boot record without code holding the partition table entries given."""
    return bytes(446) + b"".join(entries) + bytes(16 * (4 - len(entries))) + b"\x55\xaa"


def image_name(path, sector):
    """mtools' name of the FAT partition that starts at `sector` of the disk image `path`."""
    return "%s@@%d" % (path, sector * SECTOR)


def format_partition(path, first, count):
    mtools("mformat", image_name(path, first), "-T", str(count), "-h", str(HEADS),
           "-s", str(TRACK_SECTORS), "-H", str(TRACK_SECTORS), "::")
    with open(path, "r+b") as f:
        f.seek(first * SECTOR + 3)
        f.write(OEM_NAME)


def make_disk(path, folder):
    """A fresh disk image at `path` whose one partition, C:, holds everything below `folder`;
    mtools' name of the partition."""
    disk_sectors = C_CYLINDERS * CYLINDER
    count = disk_sectors - TRACK_SECTORS
    with open(path, "wb") as f:
        f.write(table(entry(FAT16, TRACK_SECTORS, count, active=True)))
        f.truncate(disk_sectors * SECTOR)
    format_partition(path, TRACK_SECTORS, count)
    fill(image_name(path, TRACK_SECTORS), folder)
    return image_name(path, TRACK_SECTORS)


def make_drives(path, drives):
    """A fresh disk image at `path` with no primary partition and one logical drive for each
    HardDisk of `drives`, filled from its folder with its attributes; mtools' names of the
    drives, in their order. The kernels letter them after the primary partitions, in order."""
    size = DRIVE_CYLINDERS * CYLINDER
    count = size - TRACK_SECTORS
    with open(path, "wb") as f:
        f.write(table(entry(EXTENDED, CYLINDER, size * len(drives))))
        for number in range(len(drives)):
            # Each extended boot record gives its drive, from the record on, and the next record,
            # from the extended partition's start.
            here = CYLINDER + number * size
            entries = [entry(FAT12, here + TRACK_SECTORS, count, start=TRACK_SECTORS)]
            if number + 1 < len(drives):
                entries.append(entry(EXTENDED, here + size, size, start=(number + 1) * size))
            f.seek(here * SECTOR)
            f.write(table(*entries))
        f.truncate((CYLINDER + size * len(drives)) * SECTOR)
    names = []
    for number, drive in enumerate(drives):
        first = CYLINDER + number * size + TRACK_SECTORS
        format_partition(path, first, count)
        names.append(image_name(path, first))
        fill(names[-1], drive.folder, drive.attributes)
    return names


def fill(image, folder, attributes=None):
    """Copies everything below `folder` onto the partition `image`; `attributes` gives files
    some of the letters R, H and S, by their DOS names from the root ("SUB\\FILE")."""
    names = sorted(os.listdir(folder))
    if names:
        mtools("mcopy", image, "-s", "-m", *[os.path.join(folder, name) for name in names], "::/")
    for name, letters in (attributes or {}).items():
        flags = ["+" + letter.lower() for letter in letters]
        if flags:
            mtools("mattrib", image, *flags, "::/" + name.replace("\\", "/"))


def attributes(image):
    """The files of the partition `image` that have some of the attributes R, H and S:
    {DOS name from the root ("SUB\\FILE"): the letters, in the order R, H, S}."""
    # mdir -/ fails on an empty disk, and mattrib on one with no file.
    if not mtools("mdir", image, "-a", "-b", "::/").strip():
        return {}
    listing = mtools("mdir", image, "-/", "-a", "-b", "::/").decode("latin-1")
    if not any(line.strip() and not line.endswith("/") for line in listing.splitlines()):
        return {}
    listing = mtools("mattrib", image, "-/", "-X", "::/").decode("latin-1")
    found = {}
    for line in listing.splitlines():
        flags, _, name = line.partition(" ::/")
        letters = "".join(letter for letter in "RHS" if letter in flags)
        if name and letters and "D" not in flags:
            found[name.replace("/", "\\")] = letters
    return found


def copy_back(image, folder, keep=()):
    """Replaces what is below `folder` with the files of the partition `image` (hidden and
    system ones too, long names as they went in); the names in `keep` stay as they are on the
    host."""
    for name in os.listdir(folder):
        if name.upper() not in keep:
            target = os.path.join(folder, name)
            if os.path.isdir(target):
                shutil.rmtree(target)
            else:
                os.remove(target)
    listing = mtools("mdir", image, "-a", "-b", "::/").decode("latin-1").splitlines()
    names = [line.rstrip("/").rsplit("/", 1)[-1] for line in listing if line.strip()]
    wanted = ["::/" + name for name in names if name.upper() not in keep]
    if wanted:
        mtools("mcopy", image, "-s", "-n", "-m", *wanted, folder + "/")
