// The banner, the usage text, the option list and the version line.
#pragma once

// Prints the two banner lines and the empty line after them.
void print_banner();
// Prints the six usage lines.
void print_usage();
// Prints the long options, one a line, after an empty line.
void print_options();
// Prints the program's name and version on one line.
void print_version();
