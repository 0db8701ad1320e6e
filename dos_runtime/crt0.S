/* Start of every .COM program: DOS and processor checks, a clean BSS, main, and the exit call;
   with them the one write to a handle, which their reports and the programs' few texts share.
   Built with REQUIRE_DOS_2_10 for programs that need DOS 2.10 (any DOS 2 does otherwise), and
   with CHECK_MEMORY_ARENA for those that report a damaged chain of memory blocks. */
	.code16
	.section .text.entry, "ax"
	.globl _start
_start:
	cld
	/* Before the first push: SP to the top of the memory block. DOS puts it there for a block
	   smaller than 64 KiB, DOSBox at FFFEh beyond such a block. PSP:02h is the segment just past
	   the block. 8086 code until the processor is known to be a 386. */
	movw 2, %ax
	movw %cs, %bx
	subw %bx, %ax
	cmpw $0x1000, %ax
	jae 1f
	movb $4, %cl
	shlw %cl, %ax
	movw %ax, %sp
1:
	/* A block that cannot hold the BSS and the stack: nothing past the image is touched, and
	   the few calls up to the report push into the PSP's command-tail area. BP remembers it. */
	xorw %bp, %bp
	cmpw $__memory_needed, %sp
	jae 2f
	movw $0x100, %sp
	incw %bp
2:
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

#ifdef CHECK_MEMORY_ARENA
	/* The block resized to the size it has: DOS looks at its header, and says so (error 7)
	   when the chain of memory blocks is damaged. Nothing is freed, since a resident tool
	   keeps what lies beyond 64 KiB. */
	movw 2, %bx
	movw %cs, %ax
	subw %ax, %bx
	movw %ax, %es
	movb $0x4a, %ah
	int $0x21
	jnc 3f
	cmpw $7, %ax
	je arena_damaged
#endif
3:
	testw %bp, %bp
	jnz short_of_memory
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
	jmp ExitWithReport

#ifdef CHECK_MEMORY_ARENA
/* At the cursor, with no line end, and exit code 0. */
arena_damaged:
	movw $arena, %dx
	movw $arena_end - arena, %cx
	xorb %al, %al
	jmp ExitWithReport
#endif

/* The program's own one-line report, on the small stack in the PSP and with the BSS as DOS
   left it. */
short_of_memory:
	movzwl %sp, %esp
	calll ShortOfMemory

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
#ifdef CHECK_MEMORY_ARENA
arena:
	.ascii "DOS memory-arena error"
arena_end:
#endif

	.section .bss.crt0, "aw", @nobits
	.balign 2
	.globl StartStackPointer, DosVersion
StartStackPointer:
	.skip 2
DosVersion:
	.skip 2

	.section .note.GNU-stack, "", @progbits
