/*
 * Turns the command text into a map from key to value and reads the setup's options out of it. The
 * constructor cuts the text into words and passes each to AddWord, which files it under an option
 * key or a numbered one. ApplyOptions then queries the finished map through HasOption and
 * GetOption, which leave it unchanged, so the order of the queries does not matter.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <new>

#include "toolkit/exceptions.h"

CommandLine::CommandLine(const char* commandText, char optionChar) {
    if (commandText == nullptr) return;
    try {
        const std::string text(commandText);
        int positionalCount = 0;
        std::string::size_type position = 0;
        while (position < text.size()) {
            position = text.find_first_not_of(' ', position);
            if (position == std::string::npos) break;
            // One word: up to the next blank outside double quotes. The quotes group what they
            // hold and are dropped; one that is never closed runs to the end of the line.
            std::string word;
            bool quoted = false;
            for (; position < text.size(); ++position) {
                const char c = text[position];
                if (c == '"')
                    quoted = !quoted;
                else if (c == ' ' && !quoted)
                    break;
                else
                    word += c;
            }
            // The scan stops on the blank itself, which the next find_first_not_of skips. A bare
            // pair of quotes arrives here as an empty word and still takes a positional number.
            AddWord(word, optionChar, &positionalCount);
        }
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CommandLine::AddWord(const std::string& word, char optionChar, int* positionalCount) {
    if (word.empty() || word[0] != optionChar) {
        m_entries["#" + std::to_string((*positionalCount)++)] = word;
        return;
    }
    if (word.size() == 1) return;  // the option character alone
    // Without a colon the key is one character: /GROUP alone is key "G" with value "ROUP". Only
    // the first colon splits, so /D:C:\X gives "D" and "C:\X".
    std::string::size_type colon = word.find(':', 1);
    if (colon != std::string::npos)
        m_entries[word.substr(1, colon - 1)] = word.substr(colon + 1);
    else
        m_entries[word.substr(1, 1)] = word.substr(2);
}

bool CommandLine::HasOption(const std::string& key) const {
    return m_entries.count(key) != 0;
}

bool CommandLine::GetOption(const std::string& key, std::string* value,
                            const char* defaultValue) const {
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        if (value) *value = found->second;
        return true;
    }
    if (value && defaultValue) *value = defaultValue;
    return false;
}

std::uint32_t DecimalThreadId(const std::string& text) {
    // Where long has 64 bits the clamps matter: 4294967295 becomes 2147483647. The text -1 is in
    // range and returns as 4294967295.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

ParsedOptions ApplyOptions(const CommandLine& commandLine) {
    ParsedOptions options;
    // The has... flags tell an option given with an empty value, such as /DIR:, from one not
    // given; the text is empty in both cases.
    options.hasDirectory = commandLine.GetOption("D", &options.directory);
    std::string thread;
    if (commandLine.GetOption("T", &thread)) options.notifyThread = DecimalThreadId(thread);
    options.removeMode = commandLine.HasOption("U");
    options.verifyMode = commandLine.HasOption("V");
    options.repairMode = commandLine.HasOption("R");
    options.quietMode = commandLine.HasOption("Q");
    options.batchMode = commandLine.HasOption("B") || options.quietMode;
    options.ignoreConditions = commandLine.HasOption("I");
    options.hasLogFile = commandLine.GetOption("L", &options.logFile);
    options.hasInstallFolder = commandLine.GetOption("DIR", &options.installFolder);
    options.hasGroup = commandLine.GetOption("GROUP", &options.group);
    options.hasSaveAnswers = commandLine.GetOption("SAVEINF", &options.saveAnswersFile);
    options.hasLoadAnswers = commandLine.GetOption("LOADINF", &options.loadAnswersFile);
    options.usage = commandLine.HasOption("?");
    return options;
}
