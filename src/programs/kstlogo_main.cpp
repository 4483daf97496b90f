// KSTLOGO: the opening-logo program on its own (KVANTIR runs it through the command processor).
// Started by hand, with no token, it shows the refusal and information boxes.

#include "logo/kstlogo.h"
#include "platform/boot/boot.h"
#include "platform/pc/dos/dos.h"

int main(int argc, char** argv) {
    return boot::run(argc, argv, "KSTLOGO", [](pc::Machine& m, std::string_view tail) {
        logo::register_kstlogo(m);
        return m.dos().start("KSTLOGO", tail);
    });
}
