/* ARENA's int 21h stub: the first resize (AH=4Ah) once armed finds the header of the block it
   resizes damaged, its signature byte zeroed; DOS answers, the byte is put back, and the caller
   gets DOS's registers and flags, whose answer is noted as well. */
	.code16
	.section .text.ArenaHookStub, "ax"
	.globl ArenaHookStub
ArenaHookStub:
	cmpb $0x4a, %ah
	jne 1f
	cmpb $0, %cs:arena_armed
	jne 2f
1:	ljmp *%cs:arena_previous
2:	movb $0, %cs:arena_armed
	pushw %ds
	pushw %ax
	movw %es, %ax
	decw %ax
	movw %ax, %ds
	movb 0, %al
	movb %al, %cs:arena_signature
	movb $0, 0
	popw %ax
	popw %ds
	pushf
	lcall *%cs:arena_previous
	/* DEC, MOV, PUSH and POP leave the carry as DOS set it. */
	movw %ax, %cs:arena_answer
	pushf
	popw %cs:arena_flags
	pushw %ds
	pushw %ax
	movw %es, %ax
	decw %ax
	movw %ax, %ds
	movb %cs:arena_signature, %al
	movb %al, 0
	popw %ax
	popw %ds
	movb $1, %cs:arena_fired
	lret $2

	.section .bss.ArenaHookStub, "aw", @nobits
	.globl arena_previous, arena_armed, arena_fired, arena_answer, arena_flags
	.balign 4
arena_previous:
	.skip 4
arena_answer:
	.skip 2
arena_flags:
	.skip 2
arena_armed:
	.skip 1
arena_fired:
	.skip 1
arena_signature:
	.skip 1

	.section .note.GNU-stack, "", @progbits
