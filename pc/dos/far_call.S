# Calls that leave the C++ code's own conventions: a far call to an interrupt handler
# with the registers of a register block, and the switch to another stack and back.
# Called from C++ with their arguments in registers (regparm 3; EBX, ESI, EDI and EBP
# kept, ES equal to DS, the direction flag clear).

#include "pc/dos/register_block.h"

    .code16
    .section .text.pc_dos_call, "ax"

# void pc_dos_call(uint32_t target, Regs* regs, uint32_t asInterrupt)
#
# Arguments in EAX, EDX and ECX; target is the handler's far address as a vector holds
# it, the offset in the low word. Pushes the flags word of regs (with the interrupt
# flag as it is now), clears the interrupt flag when the call stands for an INT
# instruction, and calls the handler with the registers of the block; then stores the
# registers and flags it returned with. The call's frame is found again through
# pc_dos_call_frame, whatever the stack pointer and the registers are on return: a
# handler may return leaving its flags word (DOS's absolute disk services), and a
# program that DOS runs for us (4Bh) may leave any register changed, FS too. The calls
# of a program nest, so each keeps the frame of the one it runs inside on its own. The
# upper halves of the 32-bit registers outlive the call (DOS and the BIOS are 8086 code,
# our own handlers give them back), so only the lower halves of those kept for C++ are
# saved.
    .globl pc_dos_call
pc_dos_call:
    pushw %bp
    pushw %bx
    pushw %si
    pushw %di
    pushw %ds
    pushw %es
    pushw %fs
    pushw pc_dos_call_frame
    pushl %eax                  # the target, offset first
    pushw %dx                   # the block
    movw %sp, pc_dos_call_frame
    movw %dx, %si
    pushfw
    popw %ax
    andw $0x0200, %ax
    movw 18(%si), %dx
    andw $0xFDFF, %dx
    orw %dx, %ax
    pushw %ax
    jcxz 1f
    cli
1:  movw 0(%si), %ax
    movw 2(%si), %bx
    movw 4(%si), %cx
    movw 6(%si), %dx
    movw 10(%si), %di
    movw 12(%si), %bp
    movw 16(%si), %es
    pushw 14(%si)
    movw 8(%si), %si
    popw %ds
    lcallw *%ss:4(%esp)
    pushfw
    PUSH_REGISTER_BLOCK
    movw %sp, %si
    movw %ss, %ax
    movw %ax, %ds
    movw %ax, %es
    movw pc_dos_call_frame, %bp
    movw (%bp), %di
    movw $10, %cx
    cld
    rep movsw
    movw %bp, %sp
    addw $6, %sp
    popw pc_dos_call_frame
    popw %fs
    popw %es
    popw %ds
    popw %di
    popw %si
    popw %bx
    popw %bp
    retl

    .section .bss.pc_dos_call_frame, "aw", @nobits
    .balign 2
pc_dos_call_frame:
    .skip 2

    .section .text.pc_dos_run_on_stack, "ax"

# void pc_dos_run_on_stack(uint32_t top, uint32_t keep, void (*body)())
#
# Arguments in EAX, EDX and ECX; top and keep are far addresses, the offset in the low
# word. Keeps SS:SP at keep (offset first, as DOS keeps a far address) and calls body
# with interrupts disabled on the stack whose top is top. body ends with
# pc_dos_return_to_stack, which comes back here as a return, and leaves behind any call
# it runs inside: the call frame is again the one before the switch.
    .globl pc_dos_run_on_stack
pc_dos_run_on_stack:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw pc_dos_call_frame
    cli
    movw %dx, %bx
    shrl $16, %edx
    movw %dx, %es
    movw %sp, %es:(%bx)
    movw %ss, %es:2(%bx)
    pushw %ds
    popw %es
    movw %ax, %bx
    shrl $16, %eax
    movw %ax, %ss
    movzwl %bx, %esp
    calll *%ecx
    # body returned instead of switching back: there is nowhere to go.
5:  hlt
    jmp 5b

# void pc_dos_return_to_stack(uint32_t stack), the far address in EAX
    .globl pc_dos_return_to_stack
pc_dos_return_to_stack:
    cli
    movw %ax, %cx
    shrl $16, %eax
    movw %ax, %ss
    movzwl %cx, %esp
    popw pc_dos_call_frame
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .note.GNU-stack, "", @progbits
