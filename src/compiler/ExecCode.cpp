// Translation of a code list into its execution form and the two run loops.
#include "compiler/ExecCode.h"

#include <algorithm>
#include <limits>

uint32_t OpLut(uint32_t op) {
    switch (op) {
    case opAnd:
        return 0b1000;
    case opOr:
        return 0b1110;
    case opNot:
        return 0b0011;
    case opCopy:
        return 0b1100;
    default:
        return 0;
    }
}

void TExecCode::Build(const TCodeList& code, size_t memLen) {
    FOps.clear();
    FOps.reserve(code.size());
    FMemLen = memLen;
    for (const TCodeRec& c : code) {
        const uint32_t lut = OpLut(c.Op);
        if (lut == 0) continue; // does nothing
        const bool twoOperands = c.Op == opAnd || c.Op == opOr;
        const uint32_t b = twoOperands ? c.I2 : c.I1;
        if (c.I1 >= memLen || b >= memLen || c.R >= memLen) continue;
        FOps.push_back(TExecOp{c.I1, b, c.R, lut});
    }
}

void TExecCode::Clear() {
    FOps.clear();
    FMemLen = 0;
}

void TExecCode::Run(uint8_t* m) const {
    RunFrom(m, 0);
}

void TExecCode::RunFrom(uint8_t* m, size_t from) const {
    // Cells hold 0 or 1, so the index into the table is 0..3 and the result again 0 or 1. The
    // bounds are taken first: a byte store may alias the vector's own fields.
    const TExecOp* const end = FOps.data() + FOps.size();
    for (const TExecOp* o = FOps.data() + std::min(from, FOps.size()); o != end; ++o)
        m[o->R] = uint8_t((o->Lut >> ((uint32_t(m[o->A]) << 1) | m[o->B])) & 1u);
}

void TExecCode::Run64(uint64_t* w) const {
    for (const TExecOp& o : FOps) {
        const uint64_t a = w[o.A], b = w[o.B];
        // Each table bit becomes a mask selecting the lanes whose operands index it.
        const uint64_t t0 = 0 - uint64_t(o.Lut & 1u), t1 = 0 - uint64_t((o.Lut >> 1) & 1u);
        const uint64_t t2 = 0 - uint64_t((o.Lut >> 2) & 1u), t3 = 0 - uint64_t((o.Lut >> 3) & 1u);
        w[o.R] = (~a & ~b & t0) | (~a & b & t1) | (a & ~b & t2) | (a & b & t3);
    }
}

bool TExecCode::ReadsBeforeWrite() const {
    constexpr uint32_t never = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> firstWrite(FMemLen, never);
    for (size_t k = FOps.size(); k-- > 0;)
        firstWrite[FOps[k].R] = uint32_t(k);
    for (size_t k = 0; k < FOps.size(); ++k) {
        const TExecOp& o = FOps[k];
        const uint32_t wa = firstWrite[o.A], wb = firstWrite[o.B];
        if ((wa != never && wa >= k) || (wb != never && wb >= k)) return true;
    }
    return false;
}
