#pragma once
// KVANTIR: the program object and its skeleton. The run time calls KVANTIR as the main procedure;
// it registers the idle procedure, starts the framework (INIT_VTM) and calls CALLBASE, which runs
// the opening logo through VTMRUN, sets the glyphs, font 13 and the edges for the main form and
// calls MAIN. CKBREAK is the program-end procedure until MAIN returns, PROGEXIT after that.
// C_FILMGR is the file manager's call-back: file 1 is COLOR, file 2 XXXFILES, 3 ends the list.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/peer_token.h"
#include "framework/core/vtm.h"
#include "platform/pc/machine.h"
#include "platform/rt/files.h"
#include "platform/rt/runtime.h"

namespace app {

// The 41-character command that runs the logo: the program's name, two blanks, and an argument
// that begins with the token KSTLOGO checks.
inline const std::string LOGO_COMMAND = "KSTLOGO  " + std::string(fw::PEER_TOKEN) + "KVANTIR-DEMO01";

class Kvantir : public fw::Vtm {
public:
    explicit Kvantir(rt::Runtime& runtime);

    // The root procedure.
    void KVANTIR();
    void CALLBASE();
    void CKBREAK_();
    void C_FILMGR_(rt::BYTE action, rt::BYTE number);

    rt::DataFile COLOR;
    rt::DataFile XXXFILES;
    rt::DataFile notused;

    rt::String<2> FILMGR_INSTANCE;  // the program's instance number; nothing reads it
};

// The program as DOS runs it: its run time on its PSP, its modules, KVANTIR as the main procedure.
int kvantir_program(pc::Machine& m, std::uint16_t psp);
// Registers the program with the machine's command processor under the name KVANTIR.
void register_kvantir(pc::Machine& m);

}  // namespace app
