/* A .COM image: one segment, loaded at offset 100h right after the PSP, entry at its first byte.
   Linked as ELF (so that --gc-sections works and the map is useful), then flattened by objcopy. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The PSP lies below the image in the same segment: its command tail (length byte, bytes, CR). */
PspCommandTail = 0x80;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.entry))
    *(.text.startup .text.startup.*)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }

  /* Nothing runs global constructors: refuse to link any. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  ASSERT(SIZEOF(.init_array) == 0, "global constructors are not supported")

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  __bss_size = __bss_end - __bss_start;
  _end = .;
  /* The least memory block a program runs in: up to its BSS's end, then its stack (4 KiB unless
     the link defines __stack_bytes). The start-up code checks the block against it before it
     touches anything past the image. */
  PROVIDE(__stack_bytes = 0x1000);
  __memory_needed = _end + __stack_bytes;
  ASSERT(__memory_needed <= 0xFFF0, "program too large for a .COM file")

  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.gnu*) }
}
