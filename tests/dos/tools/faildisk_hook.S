/* FAILDISK's int 13h hook: a write (AH=03h), a long write (0Bh) or an extended write (43h) to
   fail_drive comes back at once with the carry set, fail_status in AH and nothing written;
   every other call goes on to the handler it replaced. */
	.code16
	.section .text.FailHook, "ax"
	.globl FailHook
FailHook:
	cmpb %cs:fail_drive, %dl
	jne 2f
	cmpb $0x03, %ah
	je 1f
	cmpb $0x0b, %ah
	je 1f
	cmpb $0x43, %ah
	jne 2f
	/* The carry goes into the flags that iret takes back, so the caller's IF stays. */
1:	pushw %bp
	movw %sp, %bp
	orb $1, 6(%bp)
	popw %bp
	movb %cs:fail_status, %ah
	xorb %al, %al
	iret
2:	ljmp *%cs:fail_previous
	.globl fail_previous
	.balign 4
fail_previous:
	.long 0
	.globl fail_drive, fail_status
fail_drive:
	.byte 0xff
fail_status:
	.byte 0

	.section .note.GNU-stack, "", @progbits
