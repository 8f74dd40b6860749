// The banner and the usage text.
#pragma once

// Prints the two banner lines and the empty line after them.
void print_banner();
// Prints the six usage lines.
void print_usage();
