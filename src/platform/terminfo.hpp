// The terminal's description from the terminfo database: the only unit that
// includes the terminfo header, whose capability macros (bell, lines, ...)
// would clash with ordinary names elsewhere. One description is loaded at a
// time; the terminal decides what to do with it.
#pragma once

#include <string>
#include <string_view>

namespace tolv::terminfo {

// Loads the description of TERM for the terminal on `fd`; false when there is
// none.
bool Load(int fd);

// Frees the loaded description.
void Unload();

// A string capability, nullptr where the terminal has none.
const char* String(const char* name);

// A string capability to send, empty where the terminal has none. Padding
// ("$<5>") is dropped: the delays were for real serial terminals, and the
// terminal does not understand the notation.
std::string Text(const char* name);

// A numeric capability, negative where the terminal has none.
int Number(const char* name);

// True when the terminal has the boolean capability.
bool Flag(const char* name);

// `capability` with its parameters filled in, padding dropped.
std::string Fill(const std::string& capability, int first, int second = 0);

// `text` without its padding.
std::string WithoutPadding(std::string_view text);

}  // namespace tolv::terminfo
