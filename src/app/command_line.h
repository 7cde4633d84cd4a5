// The setup's command line: options and positional words read from the text after the program
// name, and the option values the application object applies at start.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// A map from key text to value text. Words are separated by runs of spaces outside double
// quotes (tabs belong to the word): a pair of double quotes groups what it holds, blanks included,
// into the word, and the quotes are dropped (/DIR:"C:\Program Files\Tandril" is one word); a
// quote that is never closed runs to the end of the text, and a double quote cannot itself be
// passed. A text without quotes is cut at every blank. A word starting with the option character
// is an option: its key is the text up to the first ':' (the value is the rest after it), or else
// the single character after the option character (the value is the rest of the word). The option
// character alone is ignored. Other words are stored under "#0", "#1", ... in their order. Keys
// compare exactly, letter case included; a key given twice keeps its last value.
class CommandLine {
  public:
    // A null text counts as empty. Throws CMemoryException when the words cannot be stored.
    explicit CommandLine(const char* commandText, char optionChar = '/');

    bool HasOption(const std::string& key) const;
    // Whether key is present. When it is, *value receives its value; otherwise *value receives
    // defaultValue if one is given and is left alone if not. value may be null.
    bool GetOption(const std::string& key, std::string* value,
                   const char* defaultValue = nullptr) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }

  private:
    void AddWord(const std::string& word, char optionChar, int* positionalCount);

    std::map<std::string, std::string> m_entries;
};

// What the options D, T, U, V, R, B, I, Q, L, DIR, GROUP, SAVEINF, LOADINF and ? ask for; any other
// key is ignored.
struct ParsedOptions {
    bool hasDirectory = false;  // D: read the profile and the source files from this directory
    std::string directory;
    std::uint32_t notifyThread = 0;  // T: thread told at exit that the setup has ended; 0 none
    bool removeMode = false;         // U (any value)
    bool verifyMode = false;         // V (any value): check the installed files against the log
    bool repairMode = false;         // R (any value): verify, and put back what is damaged
    bool batchMode = false;          // B, and Q
    bool ignoreConditions = false;   // I
    bool quietMode = false;          // Q (any value): batch mode, and nothing ever waits
    bool hasLogFile = false;         // L: write the run log into this file
    std::string logFile;
    bool hasInstallFolder = false;  // DIR: the install folder, destination 0
    std::string installFolder;
    bool hasGroup = false;  // GROUP: the Program Manager group of the items
    std::string group;
    bool hasSaveAnswers = false;  // SAVEINF: record the run's choices into this answer file
    std::string saveAnswersFile;
    bool hasLoadAnswers = false;  // LOADINF: take the choices of this answer file
    std::string loadAnswersFile;
    bool usage = false;  // ?: show the options and the exit codes, and do nothing else
};

ParsedOptions ApplyOptions(const CommandLine& commandLine);

// The C library's decimal conversion: leading white space, an optional sign, then digits up to the
// first other character; 0 when there are none. Values beyond 32 bits are clamped to the signed
// 32-bit range, so both builds give the same thread id; a negative number wraps as a thread id
// does when it is passed as an unsigned 32-bit value.
std::uint32_t DecimalThreadId(const std::string& text);
