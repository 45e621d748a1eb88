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

#include "pc/dos/register_block.h"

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
    PUSH_REGISTER_BLOCK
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
    calll pc_dos_dispatch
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
    xorw %di, %di
3:  movw (%bp,%di), %ax
    movw %di, %bx
    shrw $1, %bx
    movzbw %cs:saved_register_places(%bx), %si
    movw %ax, (%bp,%si)
    addw $2, %di
    cmpw $18, %di
    jb 3b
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
    je 5f
    ja 6f
    addw $4, %sp
    iretw
    # RETF and the far jump load the flags that pc_dos_dispatch left in place of the
    # function's offset.
5:  leal 2(%esp), %esp
    popfw
    lretw
6:  leal 2(%esp), %esp
    popfw
    ljmpw *%cs:pc_dos_pass_on_target

    .section .rodata.pc_dos_handler_entry, "a"
# Where pushal and the segment pushes keep each register of the block (ax to es),
# counted from the block's start.
saved_register_places:
    .byte 48, 36, 44, 40, 24, 20, 28, 58, 56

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
