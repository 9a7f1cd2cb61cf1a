// One program per edition: the build gives each its edition number.

#include "app/main_module.h"

#ifndef BREVANT_EDITION
#error "the build passes BREVANT_EDITION"
#endif

int main(int argc, char** argv) {
    return brevant::RunBrevant(BREVANT_EDITION, argc, argv);
}
