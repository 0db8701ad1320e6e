/* Start of every .COM program: DOS and processor checks, a clean BSS, main, and the exit call;
   with them the one write to a handle, which their reports and the programs' few texts share.
   Built with REQUIRE_DOS_2_10 for programs that need DOS 2.10; any DOS 2 does otherwise. */
	.code16
	.section .text.entry, "ax"
	.globl _start
_start:
	cld
	/* 8086 code only until the processor is known to be a 386. */
	movb $0x30, %ah
	int $0x21
	cmpb $2, %al
	jb dos_one
	xchgb %al, %ah
	movw %ax, %si
#ifdef REQUIRE_DOS_2_10
	cmpw $0x020a, %ax
	jb dos_too_old
#endif
	/* Try to set FLAGS bits 12-15: an 8086 keeps them all set (bit 15 among them), a 286 in
	   real mode keeps them all clear; a 386 takes some of them and never bit 15. */
	pushf
	movb $0xf0, %ah
	pushw %ax
	popf
	pushf
	popw %ax
	popf
	andb $0xf0, %ah
	jz not_386
	js not_386

	/* DOS puts SP at the end of a memory block smaller than 64 KiB; DOSBox leaves it at FFFEh,
	   beyond such a block. PSP:02h is the segment just past the block. */
	movw 2, %ax
	movw %cs, %bx
	subw %bx, %ax
	cmpw $0x1000, %ax
	jae 1f
	shlw $4, %ax
	movw %ax, %sp
1:
	/* The high word of ESP must be zero for the 32-bit addressing that GCC emits. */
	movzwl %sp, %esp
	movw $__bss_start, %di
	movw $__bss_size, %cx
	xorb %al, %al
	rep stosb
	movw %sp, StartStackPointer
	movw %si, DosVersion
	calll main
	/* fall through: main's exit code is in AL */

/* ExitToDos(code), called with -mregparm=3: the exit code is in AL already. */
	.globl ExitToDos
ExitToDos:
exit_al:
	movb $0x4c, %ah
	int $0x21

/* DOS 1 (which leaves AL = 0 for the unknown function 30h) has no exit code and no handles:
   end without a word. */
dos_one:
	int $0x20

#ifdef REQUIRE_DOS_2_10
dos_too_old:
	movw $r6004, %dx
	movw $r6004_end - r6004, %cx
	jmp exit_255
#endif

not_386:
	movw $no386, %dx
	movw $no386_end - no386, %cx
exit_255:
	movb $255, %al
	/* fall through */

/* ExitWithReport(code, text, length), called with -mregparm=3 or from above: writes the CX
   bytes at DX to standard error and exits with the code in AL. 8086 code, for the paths above. */
	.globl ExitWithReport
ExitWithReport:
	pushw %ax
	movw $2, %ax
	call write_handle
	popw %ax
	jmp exit_al

/* WriteHandle(handle, bytes, count), called with -mregparm=3: AX = handle, DX = bytes,
   CX = count. */
	.globl WriteHandle
WriteHandle:
	pushl %ebx
	call write_handle
	popl %ebx
	retl

/* int 21h AH=40h: the CX bytes at DX to handle AX; AX, BX and the carry are left as DOS sets
   them, since no caller looks at the outcome. */
write_handle:
	xchgw %ax, %bx
	movb $0x40, %ah
	int $0x21
	ret

	.section .rodata.crt0, "a"
#ifdef REQUIRE_DOS_2_10
r6004:
	.ascii "\r\nrun-time error R6004\r\n- DOS 2.10 or later required"
r6004_end:
#endif
no386:
	.ascii "386 or later required\r\n"
no386_end:

	.section .bss.crt0, "aw", @nobits
	.balign 2
	.globl StartStackPointer, DosVersion
StartStackPointer:
	.skip 2
DosVersion:
	.skip 2

	.section .note.GNU-stack, "", @progbits
