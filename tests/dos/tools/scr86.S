/* SCR86: SCRDUMP in 8086 code, for machines older than the 386 that the other tools need:
   writes the 2000 character and attribute pairs of B800:0000, then the cursor's row and column
   (from 0) of page 0 from the BIOS data area, to the file named by its argument (4002 bytes).
   Exit code 1 when the file could not be written. Assembled alone, without the start-up code. */
	.code16
	.arch i8086
	.section .text.entry, "ax"
	.globl _start
_start:
	cld
	/* The name: the command tail without its leading blanks, ended at its CR. */
	movw $0x81, %si
1:	lodsb
	cmpb $' ', %al
	je 1b
	decw %si
	movw %si, %dx
2:	lodsb
	cmpb $13, %al
	jne 2b
	movb $0, -1(%si)
	movb $0x3c, %ah
	xorw %cx, %cx
	int $0x21
	jc failed
	movw %ax, %bx
	/* Handle and name done: the screen, then the cursor, into one buffer and out in one write. */
	movw $0x40, %ax
	movw %ax, %ds
	movw 0x50, %ax
	pushw %cs
	popw %ds
	movb %ah, buffer + 4000
	movb %al, buffer + 4001
	movw $0xb800, %ax
	movw %ax, %ds
	xorw %si, %si
	movw $buffer, %di
	movw $2000, %cx
	rep movsw
	pushw %cs
	popw %ds
	movb $0x40, %ah
	movw $4002, %cx
	movw $buffer, %dx
	int $0x21
	jc failed
	cmpw $4002, %ax
	jne failed
	movb $0x3e, %ah
	int $0x21
	movw $0x4c00, %ax
	int $0x21
failed:
	movw $0x4c01, %ax
	int $0x21

	.section .bss.scr86, "aw", @nobits
buffer:
	.skip 4002

	.section .note.GNU-stack, "", @progbits
