// logogen OUT.PCX: draws the opening-logo picture and writes it as a 16-colour PCX.

#include <cstdio>
#include <fstream>

#include "logo.h"
#include "pcx_write.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: logogen OUT.PCX\n");
        return 2;
    }
    const auto bytes = logogen::encode_pcx16(logogen::draw_logo(), logogen::logo_palette());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "logogen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
