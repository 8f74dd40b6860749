// The program's entry: mode choice and the conversion stages.
#pragma once

// Runs the program with its command line; returns the exit status, 0 or 255.
int run_program(int argc, char** argv);
