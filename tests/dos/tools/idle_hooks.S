/* IDLE's resident stubs. Int 2Fh: AX=1680h (give up the time slice) is counted and then answered
   (AL=0), answered after a HLT, or passed on, as idle_mode says; AX=1600h is answered as
   Windows 4.00's enhanced mode (AX=0004h) when idle_windows is set, else passed on; AX=D700h
   finds the resident copy (AL=FFh, ES:BX its counts). Int 28h: counted, in the halt mode
   after a HLT, and passed on. Counts are 32 bits: a polling loop on a fast engine makes a
   16-bit count wrap within a second. */
	.code16

	.section .text.IdleMultiplexStub, "ax"
	.globl IdleMultiplexStub
IdleMultiplexStub:
	cmpw $0x1680, %ax
	je 1f
	cmpw $0x1600, %ax
	je 4f
	cmpw $0xd700, %ax
	jne 3f
	movb $0xff, %al
	movw $idle_counts, %bx
	pushw %cs
	popw %es
	iret
1:	addl $1, %cs:idle_counts
	cmpb $1, %cs:idle_mode
	je 3f
	jb 2f
	sti
	hlt
2:	movb $0, %al
	iret
3:	ljmp *%cs:idle_previous_2f
4:	cmpb $0, %cs:idle_windows
	je 3b
	movw $0x0004, %ax
	iret

	.section .text.IdleDosIdleStub, "ax"
	.globl IdleDosIdleStub
IdleDosIdleStub:
	addl $1, %cs:idle_counts + 4
	cmpb $2, %cs:idle_mode
	jne 1f
	sti
	hlt
1:	ljmp *%cs:idle_previous_28

	.section .bss.IdleStubs, "aw", @nobits
	.globl idle_previous_2f, idle_previous_28, idle_counts, idle_mode, idle_windows
	.balign 4
idle_previous_2f:
	.skip 4
idle_previous_28:
	.skip 4
/* The calls of int 2Fh AX=1680h, then those of int 28h. */
idle_counts:
	.skip 8
/* 0: answer, 1: pass on, 2: halt, then answer. */
idle_mode:
	.skip 1
/* Nonzero: int 2Fh AX=1600h says that Windows runs in enhanced mode. */
idle_windows:
	.skip 1

	.section .note.GNU-stack, "", @progbits
