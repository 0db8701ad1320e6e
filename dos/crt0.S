/* Start of every .COM program: DOS and processor checks, a clean BSS, main, and the exit call.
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
	call check_386
	jc not_386

	/* The high word of ESP must be zero for the 32-bit addressing that GCC emits. */
	movzwl %sp, %esp
	movw %sp, %bx
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	xorb %al, %al
	rep stosb
	movw %bx, StartStackPointer
	movw %si, DosVersion
	calll main
	jmp exit_al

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
	jmp fail
#endif

not_386:
	movw $no386, %dx
	movw $no386_end - no386, %cx
	/* fall through */

/* Writes CX bytes at DX to standard error and exits with code 255. */
fail:
	movw $2, %bx
	movb $0x40, %ah
	int $0x21
	movb $255, %al
	jmp exit_al

/* Carry set unless FLAGS bits 12-15 can be both set and cleared: stuck on for an 8086, stuck
   off for a 286 in real mode. */
check_386:
	pushf
	pushf
	popw %ax
	andw $0x0fff, %ax
	pushw %ax
	popf
	pushf
	popw %ax
	andw $0xf000, %ax
	cmpw $0xf000, %ax
	je 1f
	orw $0xf000, %ax
	pushw %ax
	popf
	pushf
	popw %ax
	testw $0xf000, %ax
	jz 1f
	popf
	clc
	ret
1:	popf
	stc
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
