#pragma once
// The ten named palettes of the demonstration. Each palette procedure sets all sixteen text
// colours through SETPAL, stores its name in COL:PALETTE and writes the record back (PUT): it
// counts on the record buffer holding record 1. CC reads record 1 again and applies every palette
// whose flag reads "1", in flag order.

#include <array>
#include <string_view>

#include "framework/video/palette.h"

namespace app {

class Kvantir;

struct NamedPalette {
    std::string_view name;  // as stored in COL:PALETTE
    fw::PALETTE colours;
};

// In flag order: palette n belongs to COL:FLAGn and to procedure CCA + n - 1.
extern const std::array<NamedPalette, 10> PALETTES;

void CCA(Kvantir& k);  // Kestro
void CCB(Kvantir& k);  // Marina
void CCC(Kvantir& k);  // Designer
void CCD(Kvantir& k);  // Western
void CCE(Kvantir& k);  // Dos
void CCF(Kvantir& k);  // Pastels
void CCG(Kvantir& k);  // Neon
void CCH(Kvantir& k);  // Steel
void CCI(Kvantir& k);  // Violet
void CCJ(Kvantir& k);  // NewMex

// The palette procedures in flag order.
inline constexpr std::array<void (*)(Kvantir&), 10> PALETTE_PROCEDURES{CCA, CCB, CCC, CCD, CCE,
                                                                       CCF, CCG, CCH, CCI, CCJ};

void CC(Kvantir& k);

}  // namespace app
