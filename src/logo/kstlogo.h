#pragma once
// KSTLOGO, the opening-logo program. Started by KVANTIR, whose token stands at characters 3 to 20 of
// the command tail, it shows the logo picture and two seconds of vector fans; started any other way,
// a refusal box and an information box, each until a key. Text mode at the end, in both cases; it
// reads no file but the picture, writes nothing and sets no exit code.
//
// It draws through GRAPH.BIN and reads its tail through its own copy of DOS1.BIN, both loaded into
// its run time's module table.

#include <cstdint>

#include "platform/gfx/kit.h"
#include "platform/pc/machine.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"
#include "platform/rt/values.h"

namespace logo {

class Kstlogo {
public:
    explicit Kstlogo(rt::Runtime& rt, gfx::KitOptions kit = {});

    void KSTLOGO();
    void OPENING();
    void FANS();
    void WRONG();
    void INFO();

    rt::String<62> COMMAND_LINE_TEXT;

private:
    std::int32_t time_of_day();
    // Hundredths of a second since time of day t; the clock restarts at midnight, this does not.
    std::int32_t since(std::int32_t t);
    bool closing();
    void wait_for_key();
    void say(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t gap, std::int16_t colour,
             std::string_view text);

    rt::Runtime& rt_;
    gfx::Kit kit_;  // GRAPH.BIN's routines draw through it while the program runs
    rt::Modules& modules_;
};

// The program as DOS runs it: a run time on its PSP and KSTLOGO as the main procedure.
int kstlogo_program(pc::Machine& m, std::uint16_t psp, gfx::KitOptions kit = {});
// Registers the program with the machine's command processor under the name KSTLOGO.
void register_kstlogo(pc::Machine& m, gfx::KitOptions kit = {});

}  // namespace logo
