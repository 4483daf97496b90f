#pragma once
// One running program as the framework's procedures see it: its run time, its extension modules,
// the framework's globals and the application's call-backs. Framework procedures take a Vtm&;
// an application derives its own program object from it.
//
// Each framework part keeps its shared state here as one member of its own type (the key queue,
// the file manager's queues, the font buffer, ...).

#include <functional>
#include <string>

#include "framework/core/getopt.h"
#include "framework/core/globals.h"
#include "framework/core/keys.h"
#include "framework/core/vtm_idle.h"
#include "framework/files/cfm_queues.h"
#include "framework/video/font.h"
#include "platform/rt/module.h"
#include "platform/rt/runtime.h"

namespace fw {

class Vtm {
public:
    explicit Vtm(rt::Runtime& runtime);
    virtual ~Vtm() = default;
    Vtm(const Vtm&) = delete;
    Vtm& operator=(const Vtm&) = delete;

    rt::Runtime& rt;
    rt::Modules& modules;  // the run time's module table of this program
    Globals G;
    KeyQueue keys;
    FontBuffer fonts;
    FileManager cfm;
    IdleState idle;
    OptionPicker options;

    // The application's procedures that the framework calls by name.
    std::function<void()> CKBREAK;
    std::function<void(BYTE action, BYTE number)> C_FILMGR;
    // COL:PALETTE, the palette name in the application's COLOR record in memory; left empty it
    // reads as a blank name.
    std::function<std::string()> COL_PALETTE;
};

}  // namespace fw
