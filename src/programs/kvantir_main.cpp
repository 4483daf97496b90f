// KVANTIR: the demonstration and ordering program, started on the emulated machine in its disk
// directory (--dir). It runs KSTLOGO through the command processor before its main form.

#include "app/kvantir.h"
#include "logo/kstlogo.h"
#include "platform/boot/boot.h"
#include "platform/pc/dos/dos.h"

int main(int argc, char** argv) {
    return boot::run(argc, argv, "KVANTIR", [](pc::Machine& m, std::string_view tail) {
        app::register_kvantir(m);
        logo::register_kstlogo(m);
        return m.dos().start("KVANTIR", tail);
    });
}
