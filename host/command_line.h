// The program's own arguments, as UTF-8 texts for the engine's entry point.
#pragma once

#include <string>
#include <vector>

// The arguments after the program name; none when the command line cannot be split.
std::vector<std::string> CommandLineArgumentsUtf8();

// UTF-16 to UTF-8. An absent or invalid text (such as an unpaired surrogate) gives an empty text; at
// most the first 32767 units are read.
std::string ToUtf8(const wchar_t* text);
