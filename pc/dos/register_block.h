/* The register block of pc::Regs (ax, bx, cx, dx, si, di, bp, ds, es, flags, lowest
   address first) pushed from the registers as they are, below a flags word already
   pushed. */
#define PUSH_REGISTER_BLOCK \
    pushw %es; pushw %ds; pushw %bp; pushw %di; pushw %si; pushw %dx; pushw %cx; pushw %bx; pushw %ax
