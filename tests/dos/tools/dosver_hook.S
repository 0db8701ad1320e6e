/* DOSVER's int 21h hook: AH=30h gets the version in version_answer (major in AL, minor in AH,
   BX and CX zero), everything else goes on to the handler it replaced. The mark just before
   the answer lets a later DOSVER find the hook behind the vector. */
	.code16
	.section .text.VersionHook, "ax"
	.globl version_mark
version_mark:
	.ascii "DOSVER"
	.globl version_answer
version_answer:
	.word 0
	.globl VersionHook
VersionHook:
	cmpb $0x30, %ah
	jne 1f
	movw %cs:version_answer, %ax
	xorw %bx, %bx
	xorw %cx, %cx
	iret
1:	ljmp *%cs:version_previous
	.globl version_previous
	.balign 4
version_previous:
	.long 0

	.section .note.GNU-stack, "", @progbits
