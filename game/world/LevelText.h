// The item forms of the level and AI path files: words, leading integers,
// reals and whole-line values, each read from one line's text.
#pragma once

#include <cstddef>
#include <string_view>

namespace leveltext {

// Blanks between items: spaces, tabs and line-end characters.
bool isBlank(char c);
// The first run of non-blank characters (empty when there is none).
std::string_view firstWord(std::string_view line);
// The text after the first word (a keyword line's item).
std::string_view afterFirstWord(std::string_view line);
// Leading blanks, an optional sign and digits; false (out untouched) when
// there are no digits. Values beyond the int range are clamped.
bool leadingInt(std::string_view text, int& out);
// Reads up to count reals separated by blanks into out; returns how many were
// read. When stop is given it receives the position where reading ended (the
// text after the last real read, or the first character that is not one).
int scanReals(std::string_view text, float* out, int count, size_t* stop = nullptr);
// True when the line holds nothing but blanks.
bool isAllBlank(std::string_view line);

// Copies the word into a buffer of size bytes, cut to size - 1 characters;
// true when it had to be cut.
bool copyCut(char* buffer, int size, std::string_view word);
// Stores a value line: its text followed by '\n', cut to size - 1 characters.
void storeValue(char* buffer, int size, std::string_view line);

} // namespace leveltext
