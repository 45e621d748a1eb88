# The way into a handler of ours and out of it again.
#
# A vector holds the address of a three-byte "call pc_dos_handler_entry" that
# HandlerAddress writes just before the handler's C++ function (the compiler leaves
# room for it), so the call's return address names the function. The entry saves
# everything, moves to a stack of the program's own unless it already runs on one,
# and lets pc_dos_dispatch run the function; the exit ends the interrupt the way the
# function chose: IRET, RETF leaving the flags word, or a far jump on.
#
# On the stack it was entered on, the entry keeps (lowest address first): the flags
# it was entered with, the function's offset, and the interrupted code's IP, CS and
# flags. pc_dos_dispatch works on a copy of them, and on the register block it hands
# the function, both on the handler's own stack.

#define INTERRUPT_STACK_SLICE 1024 /* bytes an entry from a foreign stack may use */
#define INTERRUPT_STACK_LEVELS 2   /* entries from foreign stacks that nest */

    .code16
    .section .text.pc_dos_handler_entry, "ax"
    .globl pc_dos_handler_entry
pc_dos_handler_entry:
    pushfw
    cli
    movw %ss, %cs:entry_ss
    movl %esp, %cs:entry_esp
    pushw %ax
    pushw %bx
    movw %ss, %ax
    movw %cs, %bx
    cmpw %ax, %bx
    popw %bx
    popw %ax
    je 1f
    # Entered on a foreign stack: take the next slice of the interrupt stack. A slice
    # already in use belongs to an entry that a foreign handler interrupted and then
    # chained into us on a stack of its own.
    pushw %cs
    popw %ss
    movzwl %cs:interrupt_stack_next, %esp
    subw $INTERRUPT_STACK_SLICE, %cs:interrupt_stack_next
1:  pushw %cs:entry_ss
    pushl %cs:entry_esp
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    pushal
    # The handler's register block, pc::Regs: the registers as they came, and the
    # interrupted code's flags from the entry stack.
    subw $2, %sp
    pushw %es
    pushw %ds
    pushw %bp
    pushw %di
    pushw %si
    pushw %dx
    pushw %cx
    pushw %bx
    pushw %ax
    movw %cs:entry_ss, %fs
    movzwl %cs:entry_esp, %ebx
    movw %fs:8(%ebx), %ax
    movw %ax, 18(%esp)
    # A copy of the entry stack's five words, for pc_dos_dispatch.
    pushw %ax
    pushw %fs:6(%ebx)
    pushw %fs:4(%ebx)
    pushw %fs:2(%ebx)
    pushw %fs:0(%ebx)
    pushw %cs
    popw %ds
    pushw %cs
    popw %es
    cld
    movl %esp, %eax
    pushl %eax
    calll pc_dos_dispatch
    addl $4, %esp
    # Interrupts stay disabled from here to the end: the variables in the code
    # segment are safe to use.
    movb %al, %cs:exit_kind
    # Back on the entry stack: the flags that RETF and the jump on load, in place of
    # the function's offset, and the flags that IRET gives the interrupted code.
    movw 74(%esp), %fs
    movzwl 70(%esp), %ebx
    movw 2(%esp), %ax
    movw %ax, %fs:2(%ebx)
    movw 8(%esp), %ax
    movw %ax, %fs:8(%ebx)
    addw $10, %sp
    # The block's registers into the saved ones, whose upper halves stay.
    movw %sp, %bp
    movw 0(%bp), %ax
    movw %ax, 48(%bp)
    movw 2(%bp), %ax
    movw %ax, 36(%bp)
    movw 4(%bp), %ax
    movw %ax, 44(%bp)
    movw 6(%bp), %ax
    movw %ax, 40(%bp)
    movw 8(%bp), %ax
    movw %ax, 24(%bp)
    movw 10(%bp), %ax
    movw %ax, 20(%bp)
    movw 12(%bp), %ax
    movw %ax, 28(%bp)
    movw 14(%bp), %ax
    movw %ax, 58(%bp)
    movw 16(%bp), %ax
    movw %ax, 56(%bp)
    addw $20, %sp
    movw 44(%esp), %ax
    movw %cs, %bx
    cmpw %ax, %bx
    je 2f
    addw $INTERRUPT_STACK_SLICE, %cs:interrupt_stack_next
2:  popal
    popw %gs
    popw %fs
    popw %es
    popw %ds
    lssl (%esp), %esp
    cmpb $1, %cs:exit_kind
    je 3f
    ja 4f
    addw $4, %sp
    iretw
    # RETF and the far jump load the flags that pc_dos_dispatch left in place of the
    # function's offset.
3:  leal 2(%esp), %esp
    popfw
    lretw
4:  leal 2(%esp), %esp
    popfw
    ljmpw *%cs:pc_dos_pass_on_target

    .section .data.pc_dos_handler_entry, "aw"
interrupt_stack_next:
    .word interrupt_stack_top
entry_esp:
    .long 0
entry_ss:
    .word 0
exit_kind:
    .byte 0

    .section .bss.pc_dos_interrupt_stack, "aw", @nobits
    .balign 2
    .space INTERRUPT_STACK_SLICE * INTERRUPT_STACK_LEVELS
interrupt_stack_top:

    .section .note.GNU-stack, "", @progbits
