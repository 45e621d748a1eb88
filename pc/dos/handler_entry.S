# The way into a handler of ours and out of it again.
#
# A vector holds the address of a three-byte "call pc_dos_handler_entry" that
# HandlerAddress writes just before the handler's C++ function (the compiler leaves
# room for it), so the call's return address names the function; a primitive jumps to
# it too, once it has done its part. The entry saves what the C++ code would not give
# back, moves to a slice of the program's handler stacks unless it already runs on a
# stack of its own, and lets pc_dos_dispatch run the function; the exit ends the
# interrupt the way the function chose: IRET, RETF leaving the flags word, or a far
# jump on. With every slice in use the function does not run: IRET at once.
#
# On the stack it was entered on, the entry keeps (lowest address first): the flags
# it was entered with, the function's offset, and the interrupted code's IP, CS and
# flags. pc_dos_dispatch works on a copy of them, and on the register block it hands
# the function, both on the handler's own stack.

#include "pc/dos/register_block.h"

/* The handler stacks, from the program's build (cmake/DosPrograms.cmake): the first
   slice, which an entry from a foreign stack takes when no other such entry runs, holds
   what a handler does at length (TALKKEY's pop-up); each further one, as many as such
   entries nest, a handler entered below it (a key's while the pop-up waits in DOS). */
#ifndef HANDLER_STACK_FIRST
#error "the program's build names its handler stacks"
#endif
#define HANDLER_STACK_BYTES (HANDLER_STACK_FIRST + HANDLER_STACK_NESTED * (HANDLER_STACK_LEVELS - 1))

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
    # Entered on a foreign stack: take the next slice of the handler stacks. A slice
    # already in use belongs to an entry that a foreign handler interrupted and then
    # chained into us on a stack of its own. With none left the handler does not run:
    # the interrupt returns as it came.
    cmpw $pc_dos_interrupt_stack, %cs:interrupt_stack_next
    je 7f
    pushw %cs
    popw %ss
    movzwl %cs:interrupt_stack_next, %esp
    cmpw $interrupt_stack_top, %sp
    je 3f
    subw $HANDLER_STACK_NESTED, %cs:interrupt_stack_next
    jmp 1f
3:  subw $HANDLER_STACK_FIRST, %cs:interrupt_stack_next
1:  pushw %cs:entry_ss
    pushl %cs:entry_esp
    pushw %ds
    pushw %es
    pushw %fs
    # Of the 32-bit registers only those that C++ code may change without giving them
    # back; it keeps EBX, ESI, EDI and EBP, and GS is not ours to touch.
    pushl %eax
    pushl %ecx
    pushl %edx
    # The handler's register block, pc::Regs: the registers as they came, and the
    # interrupted code's flags from the entry stack. BX alone addresses that stack, so
    # that the upper half of EBX stays as it came.
    subw $2, %sp
    PUSH_REGISTER_BLOCK
    movw %cs:entry_ss, %fs
    movw %cs:entry_esp, %bx
    movw %fs:8(%bx), %ax
    movw %ax, 18(%esp)
    # A copy of the entry stack's five words, for pc_dos_dispatch.
    pushw %ax
    pushw %fs:6(%bx)
    pushw %fs:4(%bx)
    pushw %fs:2(%bx)
    pushw %fs:0(%bx)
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
    movw 52(%esp), %fs
    movw 48(%esp), %bx
    movw 2(%esp), %ax
    movw %ax, %fs:2(%bx)
    movw 8(%esp), %ax
    movw %ax, %fs:8(%bx)
    addw $10, %sp
    # The block's registers: BX, SI, DI and BP into place, whose upper halves the C++
    # code kept; AX, CX, DX, DS and ES into the words saved for them.
    movw 2(%esp), %bx
    movw 8(%esp), %si
    movw 10(%esp), %di
    movw 12(%esp), %bp
    movw 0(%esp), %ax
    movw %ax, 28(%esp)
    movw 4(%esp), %ax
    movw %ax, 24(%esp)
    movw 6(%esp), %ax
    movw %ax, 20(%esp)
    movw 14(%esp), %ax
    movw %ax, 36(%esp)
    movw 16(%esp), %ax
    movw %ax, 34(%esp)
    addw $20, %sp
    # An entry that moved to a slice gives it back: its top lies above the words that
    # keep the stack it came from.
    movw %ss, %ax
    cmpw 22(%esp), %ax
    je 2f
    leaw 24(%esp), %ax
    movw %ax, %cs:interrupt_stack_next
2:  popl %edx
    popl %ecx
    popl %eax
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
7:  popfw
    leaw 2(%esp), %sp
    iretw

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
    .globl pc_dos_interrupt_stack  # its lowest byte, for the seam's check
pc_dos_interrupt_stack:
    .space HANDLER_STACK_BYTES
interrupt_stack_top:

    .section .note.GNU-stack, "", @progbits
