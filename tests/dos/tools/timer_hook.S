/* The int 1Ch stub: switch to a stack in the program's segment, call TimerTick, switch back,
   and go on to the previous handler. A tick that comes while one is running only chains. FS is
   kept too: the far-memory helpers load it just before each access, and the interrupted
   program may be between the two. */
	.code16
	.section .text.TimerHookStub, "ax"
	.globl TimerHookStub
TimerHookStub:
	cmpb $0, %cs:timer_busy
	jne 1f
	movb $1, %cs:timer_busy
	pushal
	pushw %ds
	pushw %es
	pushw %fs
	movw %ss, %cs:timer_saved_ss
	movl %esp, %cs:timer_saved_esp
	movw %cs, %ax
	movw %ax, %ds
	movw %ax, %es
	movw %ax, %ss
	movl $timer_stack_top, %esp
	cld
	calll TimerTick
	movw timer_saved_ss, %ss
	movl timer_saved_esp, %esp
	popw %fs
	popw %es
	popw %ds
	popal
	movb $0, %cs:timer_busy
1:	ljmp *%cs:timer_previous

	.section .bss.TimerHookStub, "aw", @nobits
	.globl timer_previous
	.balign 4
timer_previous:
	.skip 4
timer_saved_esp:
	.skip 4
timer_saved_ss:
	.skip 2
timer_busy:
	.skip 1
	.balign 4
timer_stack:
	.skip 1024
timer_stack_top:

	.section .note.GNU-stack, "", @progbits
