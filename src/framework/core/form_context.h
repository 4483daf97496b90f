#pragma once
// The context protocol of the form procedures (MAIN, ABOUT, ORDER). Each form keeps two copies of
// PROC_CONTEXT, the caller's and its own: on entry it takes the caller's, names itself (the caller's
// pair moves to CALLER_*), clears the four flags and sets SHOW_POINTER; whenever it puts its own
// context in front again it also limits the pointer to the whole screen (with a mouse); on exit the
// caller's whole context goes back in front the same way.

#include <string_view>

#include "framework/core/globals.h"

namespace fw {

class Vtm;

class FormContext {
public:
    FormContext(Vtm& vtm, std::string_view proc_name, std::string_view template_name, BYTE show_pointer);

    // PROC_CONTEXT := the own copy; with a mouse, SETPTRLIMIT(1, 1, 25, 80).
    void to_front();
    // The own copy := the caller's, then to_front(). Call it after the form's CFM_EXIT.
    void leave();

    const ProcContext& caller() const { return caller_; }
    const ProcContext& own() const { return own_; }

private:
    Vtm& vtm_;
    ProcContext caller_;
    ProcContext own_;
};

}  // namespace fw
