// The robot's script: one command per line, words separated by blanks, a word in double quotes
// may hold blanks (\" and \\ stand for a quote and a backslash inside quotes; elsewhere a
// backslash is an ordinary character), '#' at the start of a word begins a comment.
#pragma once

#include <string>
#include <vector>

struct ScriptLine {
    int number;
    std::vector<std::string> words;
};

// False (with *error set) when the file cannot be read or a quote is not closed.
bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error);
// Splits one line; false when a quote is not closed.
bool SplitWords(const std::string& line, std::vector<std::string>* words);
