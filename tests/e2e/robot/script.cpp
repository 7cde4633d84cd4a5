/*
 * Splits the whole script into numbered word lists before a command runs, so an unclosed quote
 * stops the run at the start. ReadScript passes each line to SplitWords and keeps those that yield
 * words, with their number in the file for failure messages.
 */
#include "script.h"

#include <fstream>

bool SplitWords(const std::string& line, std::vector<std::string>* words) {
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Before other characters a backslash stays in the word: "C:\dir" needs no
                // doubling, but "C:\dir\" takes its last quote as text and counts as unclosed.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    d = line[i++];
                word += d;
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '\n') {
                word += line[i++];
            }
        }
        // A quoted word is kept even when empty, so "" still holds its place among the arguments.
        words->push_back(word);
    }
    return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        ScriptLine line{number, {}};
        if (!SplitWords(text, &line.words)) {
            *error = "line " + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (!line.words.empty()) lines->push_back(line);
    }
    return true;
}
