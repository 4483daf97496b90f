#pragma once
// Program start: the command line, the choice of host, the machine, and the first program.
//
//   int main(int argc, char** argv) {
//       return boot::run(argc, argv, "KVANTIR", [](pc::Machine& m, std::string_view tail) { ... });
//   }
//
// `start` runs the first program on a fresh machine and returns its exit code. When it throws
// pc::RestartRequest (a jump to the BIOS reset entry), a fresh machine is built on the same host and
// `start` runs again.

#include <functional>
#include <iosfwd>
#include <string_view>

#include "platform/boot/options.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"

namespace boot {

using Start = std::function<int(pc::Machine& machine, std::string_view tail)>;

// Exit statuses of our own; any other is the program's exit code.
inline constexpr int kExitFailure = 1;       // the program stopped on an error, or the emulation failed
inline constexpr int kExitUsage = 2;         // bad command line or script
inline constexpr int kExitScriptFailed = 3;  // a script step failed, or the program ended before the script

int run(int argc, char** argv, std::string_view program_name, const Start& start);

// The machine loop under a given host: builds the machine from `options`, runs `start`, restarts on
// request. A program that ended through the run time's stop or error box has the box's message
// reported on `err` and status 1 (or its own exit code, when it set one). Script failures and
// errors are reported on `err` and turned into the statuses above.
int run_on_host(const Options& options, host::Host& host, std::string_view program_name, const Start& start,
                std::ostream& err);

// The configuration the machine gets: the options' with the clock mode of the host.
pc::Config machine_config(const Options& options, bool virtual_clock);

// Whether an SDL video driver shows a window a person can see: not the "offscreen" and "dummy"
// drivers SDL falls back to when no display answers.
bool is_real_video_driver(std::string_view name);

}  // namespace boot
