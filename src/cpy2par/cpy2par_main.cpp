// cpy2par: writes the parameter file that converts the records a COBOL
// copybook describes.
#include <cstdio>

#include "cpy2par/cpy2par_command.h"

int main(int argc, char** argv) { return run_cpy2par(argc, argv, stdout, stderr); }
