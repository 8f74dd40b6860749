/*
 * Prints only the prefix, without a newline; the caller completes the message.
 */
#include "definition/setting_place.h"

#include "platform/console.h"

void say_setting_place(const char* fileName, int fileLineNumber) {
  if (fileLineNumber == 0) {
    SAY("%s:", fileName);
  } else {
    SAY("%s(%5d):", fileName, fileLineNumber);
  }
}
