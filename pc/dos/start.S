# A .COM program's start. DOS loads the file at PSP:0100h with CS, DS, ES and SS
# all the program's segment; the linker script puts the entry's jump first. The stack
# moves to the end of the kept image, the zero-filled data is cleared, and the program
# runs; should it return, it ends with exit code 0.

    .code16
    .section .start, "ax"
    .globl _start
_start:
    jmp pc_dos_start

    # Apart from the entry: a resident program leaves it behind with its installing
    # code.
    .section .text.pc_dos_start, "ax"
pc_dos_start:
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

    .section .note.GNU-stack, "", @progbits
