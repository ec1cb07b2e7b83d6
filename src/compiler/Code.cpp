/*
 * Runs instruction lists over byte cells; execution checks no address, so a separate test tells
 * whether a list fits a memory.
 */
#include "compiler/Code.h"

void RunCode(const TCodeList& code, TMemory& memory) {
    uint8_t* m = memory.data();
    for (const TCodeRec& c : code)
        ExecuteInstruction(c, m);
}

bool CodeFitsMemory(const TCodeList& code, size_t memLen) {
    for (const TCodeRec& c : code) {
        if (c.Op > opCopy) continue; // does nothing, reads nothing
        if (c.I1 >= memLen || c.R >= memLen) return false;
        // Not and Copy never read I2, so an out-of-range value there does not reject the list.
        if ((c.Op == opAnd || c.Op == opOr) && c.I2 >= memLen) return false;
    }
    return true;
}

const char* OpName(uint32_t op) {
    switch (op) {
    case opAnd:
        return "And";
    case opOr:
        return "Or";
    case opNot:
        return "Not";
    case opCopy:
        return "Copy";
    default:
        return "?";
    }
}
