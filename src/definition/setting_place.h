// Where a setting was given, at the start of its message: "FILE(LINE):"
// for a line of the parameter file, or the option itself for a setting
// given on the command line.
#pragma once

// Prints "fileName(fileLineNumber):" with the line right-aligned in five
// columns; line 0 stands for the command line, and prints "fileName:", the
// option as typed.
void say_setting_place(const char* fileName, int fileLineNumber);
