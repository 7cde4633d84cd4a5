// The command table of disktool: each command's operands and options, written once. Parsing, the
// usage line and `disktool help COMMAND` are all made from it, so they cannot disagree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct OptionSpec {
    const char* name;       // "--capacity"
    const char* valueName;  // "BYTES"; nullptr for a flag that takes no value
    const char* help;       // one sentence, wrapped when printed
    // A value taken as a count must lie in [low, high]; text values leave both 0.
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool TakesValue() const { return valueName != nullptr; }
    bool IsCount() const { return high != 0; }
};

class ParsedArguments;

struct CommandSpec {
    const char* name;
    std::vector<const char*> operands;  // "MANIFEST", "OUTDIR": each must be given, in order
    const char* summary;                // the line `disktool help` shows
    const char* description;            // the paragraph `disktool help NAME` shows
    std::vector<OptionSpec> options;
    int (*run)(const ParsedArguments& arguments);
};

// What the command line gave one command: its operands and the options seen (the last of a
// repeated option wins).
class ParsedArguments {
  public:
    const std::vector<std::string>& Operands() const { return operands_; }
    const std::string& Operand(std::size_t i) const { return operands_.at(i); }
    bool Has(const std::string& option) const { return values_.count(option) != 0; }
    // The text given to an option; `fallback` when it was not given.
    std::string Text(const std::string& option, const std::string& fallback = "") const;
    // A count option's value (checked against its range while parsing); `fallback` when absent.
    std::uint64_t Count(const std::string& option, std::uint64_t fallback = 0) const;

  private:
    friend int ParseArguments(const CommandSpec&, int, char**, ParsedArguments*);
    std::vector<std::string> operands_;
    std::map<std::string, std::string> values_;
};

// Parses a command's arguments (those after its name). Returns -1 when the command should run;
// otherwise the exit code: 0 after printing the help for --help or -h, 2 after naming a usage
// error on stderr.
int ParseArguments(const CommandSpec& command, int argc, char** argv, ParsedArguments* parsed);

// A decimal count within [low, high]; false for anything else (signs, blanks, junk, overflow).
bool ParseCount(const char* text, std::uint64_t low, std::uint64_t high, std::uint64_t* value);

// "usage: disktool build MANIFEST OUTDIR [--capacity BYTES] ... [-h|--help]".
std::string UsageLine(const CommandSpec& command);
// The exit codes every command shares.
void PrintExitCodes(std::FILE* out);
// The usage line, the description, one entry per option and the exit codes.
void PrintCommandHelp(const CommandSpec& command, std::FILE* out);
