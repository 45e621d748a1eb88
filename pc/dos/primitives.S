# The seam's primitives (pc::Primitive): handlers of a few instructions that run on the
# stack of the code they interrupt, so that DOS or a program may leave them halfway
# without leaving anything of ours behind on a stack of ours.
#
# A vector leads to a primitive's record (pc_dos_primitives, written by
# pc::PrimitiveAddress): a near call of the kind's routine, then the places it works
# with, as offsets in the code segment (the program's one segment). The call's return
# address names the record, so on entry the stack holds (lowest address first) the
# record, and the interrupted code's IP, CS and flags. Every routine keeps every
# register it does not hand on, and the upper halves of the 32-bit ones.
#
# Calls of other handlers go through `target`, written with interrupts disabled just
# before the call or jump that reads it: an interrupt in between would write it anew.

#define PREVIOUS 0  /* the far address of the handler called or passed on to */
#define MARK 2      /* the byte counted in, flagged with or tested; the word watched's far address */
#define ACT 4       /* the act: its entry, the call of pc_dos_handler_entry */
#define RECORD_BYTES 9
#define INTERRUPT_FLAG 0x0200

/* BX: the record, whose offset lies `depth` bytes above SP. */
.macro RECORD depth
    movw %sp, %bx
    movw %ss:\depth(%bx), %bx
.endm

/* The record's count up by one and the previous handler the target; the record lies
   `depth` bytes above SP. */
.macro COUNT_UP depth
    pushw %bx
    RECORD (\depth + 2)
    call count_up
    call set_target
    popw %bx
.endm

/* The record's count down by one, the flags kept. */
.macro COUNT_DOWN depth
    pushfw
    pushw %bx
    RECORD (\depth + 4)
    call count_down
    popw %bx
    popfw
.endm

    .code16
    .section .text.pc_dos_primitives, "ax"

# Ctrl-C and Ctrl+Break ignored.
    .globl pc_dos_primitive_ignore
pc_dos_primitive_ignore:
    iretw

# A critical error failed.
    .globl pc_dos_primitive_fail
pc_dos_primitive_fail:
    movb $3, %al
    iretw

# A busy bracket, and back to the caller with the service's flags and interrupts
# enabled.
    .globl pc_dos_primitive_bracket
pc_dos_primitive_bracket:
    cli
    call bracketed_call
    pushfw
    pushw %bx
    pushw %ax
    # The stack: AX, BX, the service's flags, the record, IP, CS, flags.
    movw %sp, %bx
    movw %ss:4(%bx), %ax
    orw $INTERRUPT_FLAG, %ax
    movw %ax, %ss:12(%bx)
    popw %ax
    popw %bx
    leaw 4(%esp), %sp
    iretw

# The same around a service that returns by RETF and leaves the caller's flags word on
# its stack (DOS's absolute disk services), and back the same way.
    .globl pc_dos_primitive_bracket_leaving_flags
pc_dos_primitive_bracket_leaving_flags:
    cli
    COUNT_UP 0
    pushfw
    lcallw *%cs:target
    # The flags word pushed for the service stays above the record.
    COUNT_DOWN 2
    sti
    leaw 4(%esp), %sp
    lretw

# The BIOS keyboard services: a read that waits for a key loops, with interrupts enabled
# between the rounds, raising interrupt 28h where the act allows it and asking for the
# key's status in a bracket until a key is there; then the call in a bracket.
    .globl pc_dos_primitive_keyboard_services
pc_dos_primitive_keyboard_services:
    cli
    cmpb $0x00, %ah
    je 1f
    cmpb $0x10, %ah
    jne pc_dos_primitive_bracket
1:  sti
    cli
    pushw %bx
    RECORD 2
    movw %cs:ACT(%bx), %bx
    movw %bx, %cs:act_target
    popw %bx
    # The act is called as an interrupt; it clears the zero flag to allow interrupt 28h.
    # A handler stack that is not free leaves the flag set.
    cmpb %al, %al
    pushfw
    pushw %cs
    callw *%cs:act_target
    jz 2f
    pushw %ax
    int $0x28
    popw %ax
2:  pushw %ax
    incb %ah
    pushw %bx
    RECORD 4
    # The record again, above a copy of BX, for the call.
    pushw %bx
    movw %sp, %bx
    movw %ss:2(%bx), %bx
    call bracketed_call
    leaw 4(%esp), %sp
    popw %ax
    jz 1b
    jmp pc_dos_primitive_bracket

# DOS's services: a console function runs with the flag set and returns DOS's results,
# its flags with the caller's interrupt flag; any other clears the flag and is passed on.
    .globl pc_dos_primitive_dos_services
pc_dos_primitive_dos_services:
    cli
    cmpb $0x00, %ah
    jne 1f
    movw $0x4C00, %ax
1:  pushw %bx
    RECORD 2
    call set_target
    cmpb $0x01, %ah
    jb 3f
    cmpb $0x0C, %ah
    ja 3f
    call flag_set
    popw %bx
    pushfw
    lcallw *%cs:target
    pushfw
    pushw %bx
    RECORD 4
    call flag_clear
    movw %sp, %bx
    pushw %ax
    movw %ss:2(%bx), %ax
    andw $(0xFFFF & ~INTERRUPT_FLAG), %ax
    testb $(INTERRUPT_FLAG >> 8), %ss:11(%bx)
    jz 2f
    orw $INTERRUPT_FLAG, %ax
2:  movw %ax, %ss:10(%bx)
    popw %ax
    popw %bx
    leaw 4(%esp), %sp
    iretw
3:  call flag_clear
    popw %bx
    leaw 2(%esp), %sp
    ljmpw *%cs:target

# The previous handler called as an interrupt, then the act when the byte is set.
    .globl pc_dos_primitive_then_when_set
pc_dos_primitive_then_when_set:
    cli
    pushw %bx
    RECORD 2
    call set_target
    popw %bx
    pushfw
    lcallw *%cs:target
    pushw %bx
    RECORD 2
    pushw %bx
    movw %cs:MARK(%bx), %bx
    cmpb $0, %cs:(%bx)
    popw %bx
    popw %bx
    jne act
    leaw 2(%esp), %sp
    iretw

# The previous handler called as an interrupt, then the act when the call changed the
# watched word.
    .globl pc_dos_primitive_then_when_changed
pc_dos_primitive_then_when_changed:
    cli
    pushw %es
    pushw %bx
    RECORD 4
    call set_target
    movw %cs:MARK(%bx), %bx
    lesw %cs:(%bx), %bx
    pushw %es:(%bx)
    # Stack: the word as it was, BX, ES, the record.
    movw %sp, %bx
    movw %ss:4(%bx), %es
    movw %ss:2(%bx), %bx
    pushfw
    lcallw *%cs:target
    pushw %es
    pushw %bx
    RECORD 10
    movw %cs:MARK(%bx), %bx
    lesw %cs:(%bx), %bx
    movw %es:(%bx), %bx
    pushw %bp
    movw %sp, %bp
    cmpw 6(%bp), %bx
    popw %bp
    popw %bx
    popw %es
    leaw 6(%esp), %sp
    jne act
    leaw 2(%esp), %sp
    iretw

# On to the act as this interrupt's handler, the stack as the interrupt left it.
act:
    pushw %bx
    RECORD 2
    movw %cs:ACT(%bx), %bx
    movw %bx, %cs:act_target
    popw %bx
    leaw 2(%esp), %sp
    jmpw *%cs:act_target

# Calls the previous handler of the record above the return address as an interrupt,
# with the registers as they are and the record's count up by one meanwhile; returns
# with the service's registers and flags.
bracketed_call:
    COUNT_UP 2
    pushfw
    lcallw *%cs:target
    COUNT_DOWN 2
    ret

# With BX the record, each keeps every register: the record's byte counted up or down,
# set or cleared, and the previous handler made the target.
.macro ON_MARK name, change
\name:
    pushw %bx
    movw %cs:MARK(%bx), %bx
    \change %cs:(%bx)
    popw %bx
    ret
.endm
    ON_MARK count_up, incb
    ON_MARK count_down, decb
    ON_MARK flag_set, "movb $0xFF,"
    ON_MARK flag_clear, "movb $0,"

set_target:
    pushw %ax
    pushw %bx
    movw %cs:PREVIOUS(%bx), %bx
    movw %cs:(%bx), %ax
    movw %ax, %cs:target
    movw %cs:2(%bx), %ax
    movw %ax, %cs:target+2
    popw %bx
    popw %ax
    ret

    .section .bss.pc_dos_primitives, "aw", @nobits
    .globl pc_dos_primitives
pc_dos_primitives:
    .space RECORD_BYTES * PRIMITIVE_PLACES
target:
    .space 4
act_target:
    .space 2

    .section .note.GNU-stack, "", @progbits
