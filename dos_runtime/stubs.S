/* Interrupt stubs: each returns at once; the Ctrl-Break and critical-error stubs first note what
   happened in the program's own segment. They run with any DS, so every access goes through CS. */
	.code16

	.section .text.CtrlCStub, "ax"
	.globl CtrlCStub
CtrlCStub:
	iret

	.section .text.CtrlBreakStub, "ax"
	.globl CtrlBreakStub
CtrlBreakStub:
	movb $1, %cs:ctrl_break_seen
	iret

/* DOS calls 24h with the error code in DI's low byte and takes the answer from AL. DOS 3.10 and
   later (those whose answer is "fail") hand the codes past general failure (0Ch), a sharing or a
   lock violation among them, to the handler as general failure; DOS's extended error, which a
   handler may ask for (int 21h AH=59h), then holds the real one. */
	.section .text.CriticalErrorStub, "ax"
	.globl CriticalErrorStub
CriticalErrorStub:
	pushw %di
	andw $0x00ff, %di
	orw $0x0100, %di
	movw %di, %cs:critical_error
	cmpw $0x010c, %di
	jne 1f
	cmpb $3, %cs:critical_answer
	jne 1f
	pushw %ax
	pushw %bx
	pushw %cx
	pushw %dx
	pushw %si
	pushw %bp
	pushw %ds
	pushw %es
	movb $0x59, %ah
	xorw %bx, %bx
	int $0x21
	movw %ax, %cs:critical_extended
	popw %es
	popw %ds
	popw %bp
	popw %si
	popw %dx
	popw %cx
	popw %bx
	popw %ax
1:	popw %di
	movb %cs:critical_answer, %al
	iret

/* A divide fault cannot be resumed (IP still points at the divide): leave through the program's
   DivideErrorExit on its own stack and segment. */
	.section .text.DivideErrorStub, "ax"
	.globl DivideErrorStub
DivideErrorStub:
	movw %cs, %ax
	movw %ax, %ds
	movw %ax, %es
	movw %ax, %ss
	movw StartStackPointer, %sp
	movzwl %sp, %esp
	cld
	sti
	calll DivideErrorExit

	.section .bss.stubs, "aw", @nobits
	.globl ctrl_break_seen, critical_error, critical_extended
ctrl_break_seen:
	.skip 1
	.balign 2
/* 100h + the error code once a critical error came; zero before. */
critical_error:
	.skip 2
/* DOS's extended error at a general failure, where the stub asked for it; zero otherwise. */
critical_extended:
	.skip 2

	.section .data.stubs, "aw"
	.globl critical_answer
/* 3 is "fail"; set to 0, "ignore", for DOS versions without it. */
critical_answer:
	.byte 3

	.section .note.GNU-stack, "", @progbits
