#pragma once
// A jump to the BIOS reset entry (F000:E05B) ends everything that runs on the machine. The code that
// makes it throws RestartRequest; the start-up code catches it, builds a fresh machine on the same
// host and starts the first program again. 1234h at 0040:0072 asks for a warm restart (no memory
// test); on this PC every restart is warm.

namespace pc {

struct RestartRequest {};

}  // namespace pc
