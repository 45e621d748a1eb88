# A .COM program's start. DOS loads the file at PSP:0100h with CS, DS, ES and SS
# all the program's segment; the linker script puts the entry's jump first. The compiled
# code needs a 386 and DOS 3.0 or later: the start makes sure of both first, in 8086
# code, before any instruction of a 386, and on an older PC says so in one line and
# ends as every DOS lets a program end (interrupt 20h, exit code 0). DOS gives
# the program the largest free block as long as the file fits in it, which may be less
# than the image with its zero-filled data and stack: then the program says so and
# ends with exit code 8 (DOS's own code for too little memory) before it touches
# anything past the file. Otherwise the stack moves to the end of the kept image, the
# zero-filled data is cleared, and the program runs; should it return, it ends with
# exit code 0.

    .code16
    .section .start, "ax"
    .globl _start
_start:
    jmp pc_dos_start

    # Apart from the entry: a resident program leaves it behind with its installing
    # code.
    .section .text.pc_dos_start, "ax"
pc_dos_start:
    # An 8086 keeps bits 12 to 15 of the flags set, a 286 in real mode keeps them clear;
    # a 386 lets a program change them.
    pushfw
    popw %cx
    movw %cx, %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je too_old
    movw %cx, %ax
    orw $0xF000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %cx
    popfw
    testw $0xF000, %ax
    jz too_old
    # DOS 1 answers function 30h with 0.
    movb $0x30, %ah
    int $0x21
    cmpb $3, %al
    jb too_old
    movw 2, %ax             # PSP:0002, the segment after the program's block
    movw %cs, %dx
    subw %dx, %ax
    cmpw $__image_paragraphs, %ax
    jb not_enough_memory
    cli
    movl $__stack_top, %esp
    sti
    cld
    movw $__resident_bss_start, %di
    movw $__resident_bss_end, %cx
    subw %di, %cx
    xorw %ax, %ax
    rep stosb
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    rep stosb
    calll pc_dos_program
    movw $0x4C00, %ax
    int $0x21

too_old:
    movw $too_old_text, %dx
    movb $0x09, %ah
    int $0x21
    int $0x20

not_enough_memory:
    movw $not_enough_memory_text, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4C08, %ax
    int $0x21

    .section .rodata.pc_dos_start, "a"
not_enough_memory_text:
    .ascii "Not enough memory\r\n$"
too_old_text:
    .ascii "Needs a 386 and DOS 3.0 or later\r\n$"

    .section .note.GNU-stack, "", @progbits
