// DOS file attributes of host entries.
#pragma once
#include <sys/stat.h>

#include <cstddef>

constexpr unsigned DosReadOnly = 0x01;
constexpr unsigned DosHidden = 0x02;
constexpr unsigned DosSystem = 0x04;
constexpr unsigned DosDirectory = 0x10;

// The read-only, hidden, system and directory attributes of an entry: from the user.DOSATTRIB
// extended attribute, from the FAT driver on a vfat mount, and read-only for a file without any
// write permission bit.
unsigned DosAttributes(const char* host_path, const struct stat& st);
// The number at the start of a user.DOSATTRIB value: "0x21" or "33"; what follows is ignored.
unsigned ParseDosAttrib(const char* text, size_t length);
