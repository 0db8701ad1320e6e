/* CallInterrupt(vector, regs), called with -mregparm=3: AL = vector, EDX = &regs. The vector
   is patched into the int instruction, as a real-mode program may; the jump after the patch
   flushes the prefetch queue. */
	.code16
	.section .text.CallInterrupt, "ax"
	.globl CallInterrupt
CallInterrupt:
	pushal
	pushw %ds
	pushw %es
	movb %al, 1f + 1
	jmp 0f
0:	movw %dx, %bp
	pushw %bp
	movl 0(%bp), %eax
	movl 4(%bp), %ebx
	movl 8(%bp), %ecx
	movl 12(%bp), %edx
	movl 16(%bp), %esi
	movl 20(%bp), %edi
	movw 26(%bp), %es
	movw 24(%bp), %ds
1:	int $0
	/* BP addresses through SS, which is still the program's own segment. */
	pushf
	pushw %ds
	movw %sp, %bp
	movw 4(%bp), %bp
	movl %eax, 0(%bp)
	movl %ebx, 4(%bp)
	movl %ecx, 8(%bp)
	movl %edx, 12(%bp)
	movl %esi, 16(%bp)
	movl %edi, 20(%bp)
	movw %es, 26(%bp)
	popw 24(%bp)
	popw 28(%bp)
	popw %bp
	popw %es
	popw %ds
	popal
	retl

	.section .note.GNU-stack, "", @progbits
