// The two encodings the program reads and writes its texts in.
#pragma once

enum class TextEncoding { Cp932, Utf8 };
