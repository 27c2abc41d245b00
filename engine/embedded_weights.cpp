// The learned evaluation's weights file, embedded whole in the program's read-only data by the
// assembler: nothing to load or lose at run time, and its pages are read from the program only when the
// evaluation touches them. TAVOLEN_WEIGHTS_FILE is its path (the build checks it first). This file holds
// nothing else, so that the assembler's section switch back to code touches no other definition.
#ifndef TAVOLEN_WEIGHTS_FILE
#error "TAVOLEN_WEIGHTS_FILE must name the weights file"
#endif

#ifdef _WIN32
#define TAVOLEN_READ_ONLY_SECTION ".section .rdata,\"dr\"\n"
#else
#define TAVOLEN_READ_ONLY_SECTION ".section .rodata\n"
#endif

asm(TAVOLEN_READ_ONLY_SECTION
    ".balign 16\n"
    ".globl tavolen_evaluation_weights\n"
    "tavolen_evaluation_weights:\n"
    ".incbin \"" TAVOLEN_WEIGHTS_FILE
    "\"\n"
    ".globl tavolen_evaluation_weights_end\n"
    "tavolen_evaluation_weights_end:\n"
    ".text\n");
