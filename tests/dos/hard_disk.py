"""Drive C: of the FreeDOS machine, and the further hard disks D:, E:, ... that a run may ask
for: a hard-disk image with a partition table and one FAT partition, filled from a host folder
before a run and emptied back into it afterwards, with mtools. The DOS attributes read-only,
hidden and system, which a host folder does not keep, are set on the image and read back from
it by name."""

import os
import shutil
import struct

from mtools import mtools

SECTOR = 512
# 32 MB. The partition starts on the second track and ends on a cylinder boundary, as DOS's
# FDISK would make it: the kernel checks the table's cylinder, head and sector values against
# the BIOS's geometry, and qemu's IDE disk even takes its geometry from them.
CYLINDERS, HEADS, TRACK_SECTORS = 65, 16, 63
DISK_SECTORS = CYLINDERS * HEADS * TRACK_SECTORS
FIRST_SECTOR = TRACK_SECTORS
FAT16 = 0x06


def chs(sector):
    """The cylinder, head and sector bytes of a partition table entry for a sector number."""
    cylinder, rest = divmod(sector, HEADS * TRACK_SECTORS)
    head, track_sector = divmod(rest, TRACK_SECTORS)
    return bytes([head, track_sector + 1 | (cylinder >> 2) & 0xC0, cylinder & 0xFF])


def partition_table():
    """A master boot record without code: one active FAT16 partition over the whole disk."""
    count = DISK_SECTORS - FIRST_SECTOR
    entry = (bytes([0x80]) + chs(FIRST_SECTOR) + bytes([FAT16]) + chs(DISK_SECTORS - 1)
             + struct.pack("<II", FIRST_SECTOR, count))
    return bytes(446) + entry + bytes(48) + b"\x55\xaa"


def partition(path):
    """mtools' name of the disk's partition."""
    return "%s@@%d" % (path, FIRST_SECTOR * SECTOR)


def make_disk(path, folder, attributes=None):
    """A fresh disk image at `path` holding everything below `folder`; `attributes` gives
    files some of the letters R, H and S, by their DOS names from the root ("SUB\\FILE")."""
    with open(path, "wb") as f:
        f.write(partition_table())
        f.truncate(DISK_SECTORS * SECTOR)
    mtools("mformat", partition(path), "-T", str(DISK_SECTORS - FIRST_SECTOR), "-h", str(HEADS),
           "-s", str(TRACK_SECTORS), "-H", str(FIRST_SECTOR), "::")
    names = sorted(os.listdir(folder))
    if names:
        mtools("mcopy", partition(path), "-s", "-m",
               *[os.path.join(folder, name) for name in names], "::/")
    for name, letters in (attributes or {}).items():
        flags = ["+" + letter.lower() for letter in letters]
        if flags:
            mtools("mattrib", partition(path), *flags, "::/" + name.replace("\\", "/"))


def attributes(path):
    """The files of the disk image at `path` that have some of the attributes R, H and S:
    {DOS name from the root ("SUB\\FILE"): the letters, in the order R, H, S}."""
    # mdir -/ fails on an empty disk, and mattrib on one with no file.
    if not mtools("mdir", partition(path), "-a", "-b", "::/").strip():
        return {}
    listing = mtools("mdir", partition(path), "-/", "-a", "-b", "::/").decode("latin-1")
    if not any(line.strip() and not line.endswith("/") for line in listing.splitlines()):
        return {}
    listing = mtools("mattrib", partition(path), "-/", "-X", "::/").decode("latin-1")
    found = {}
    for line in listing.splitlines():
        flags, _, name = line.partition(" ::/")
        letters = "".join(letter for letter in "RHS" if letter in flags)
        if name and letters and "D" not in flags:
            found[name.replace("/", "\\")] = letters
    return found


def copy_back(path, folder, keep=()):
    """Replaces what is below `folder` with the disk's files (hidden and system ones too, long
    names as they went in); the names in `keep` stay as they are on the host."""
    for name in os.listdir(folder):
        if name.upper() not in keep:
            target = os.path.join(folder, name)
            if os.path.isdir(target):
                shutil.rmtree(target)
            else:
                os.remove(target)
    listing = mtools("mdir", partition(path), "-a", "-b", "::/").decode("latin-1").splitlines()
    names = [line.rstrip("/").rsplit("/", 1)[-1] for line in listing if line.strip()]
    wanted = ["::/" + name for name in names if name.upper() not in keep]
    if wanted:
        mtools("mcopy", partition(path), "-s", "-n", "-m", *wanted, folder + "/")
