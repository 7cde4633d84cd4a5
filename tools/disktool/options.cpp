/*
 * Turns the words after a command's name into operands and option values and prints usage and
 * help, both guided by one CommandSpec. ParseArguments walks the words once, looks options up with
 * FindOption, checks counts with ParseCount and stores plain text, which Count converts again on
 * request. Operands are counted after the walk, so they may stand before, between or after the
 * options.
 */
#include "disktool/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const OptionSpec* FindOption(const CommandSpec& command, const std::string& name) {
    for (const OptionSpec& option : command.options)
        if (name == option.name) return &option;
    return nullptr;
}

// Gives back exit code 2, so a caller reports the mistake and ends with one return statement.
int UsageError(const CommandSpec& command, const std::string& message) {
    std::fprintf(stderr, "disktool %s: %s\n%s\n", command.name, message.c_str(),
                 UsageLine(command).c_str());
    return 2;
}

std::string RangeText(const OptionSpec& option) {
    // A high of UINT64_MAX stands for "no upper limit" and would be useless as a printed number.
    if (option.high == UINT64_MAX) return "a positive number";
    return "a number " + std::to_string(option.low) + " to " + std::to_string(option.high);
}

// Words of `text` laid out in lines of at most `width` characters, every line after the first
// indented by `indent` blanks.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width) {
    std::string out, line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t blank = text.find(' ', from);
        // The last word has no blank after it; `from` then ends one past the text and stops the
        // loop.
        if (blank == std::string::npos) blank = text.size();
        std::string word = text.substr(from, blank - from);
        from = blank + 1;
        if (word.empty()) continue;
        // The 1 is the blank before the word. The indent counts on the first line too, which in
        // the help follows a heading of that width. A word longer than the line is not split.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace

std::string ParsedArguments::Text(const std::string& option, const std::string& fallback) const {
    auto found = values_.find(option);
    return found == values_.end() ? fallback : found->second;
}

std::uint64_t ParsedArguments::Count(const std::string& option, std::uint64_t fallback) const {
    auto found = values_.find(option);
    if (found == values_.end()) return fallback;
    return std::strtoull(found->second.c_str(), nullptr, 10);
}

bool ParseCount(const char* text, std::uint64_t low, std::uint64_t high, std::uint64_t* value) {
    // strtoull would skip blanks and accept a sign, turning "-1" into a huge number. Asking for a
    // digit first also refuses an empty text.
    if (*text < '0' || *text > '9') return false;
    // strtoull reports overflow through errno but does not reset it, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    // `*end` is not zero when something follows the digits, as in "12k". On failure `*value` stays
    // untouched.
    if (*end || errno == ERANGE || n < low || n > high) return false;
    *value = n;
    return true;
}

int ParseArguments(const CommandSpec& command, int argc, char** argv, ParsedArguments* parsed) {
    bool optionsEnd = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" is an operand, and so is every word after "--", even one that looks like an
        // option.
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            parsed->operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintCommandHelp(command, stdout);
            return 0;
        }
        // --name=value is the same as --name value.
        std::string name = arg, value;
        // The split is at the first '=', so "--x=a=b" gives the value "a=b", and "--x=" gives an
        // empty value that still counts as given.
        std::size_t equals = arg.find('=');
        bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const OptionSpec* option = FindOption(command, name);
        if (!option) return UsageError(command, "unknown option " + name);
        if (!option->TakesValue()) {
            if (inlineValue) return UsageError(command, name + " takes no value");
            // The empty text is a mark that lets Has() see the flag.
            parsed->values_[name] = "";
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc)
                return UsageError(command, name + " needs a value (" + option->valueName + ")");
            // The next word is taken whatever it looks like, even with a leading '-'; moving `i`
            // keeps it from being parsed again.
            value = argv[++i];
        }
        std::uint64_t count = 0;
        if (option->IsCount() && !ParseCount(value.c_str(), option->low, option->high, &count))
            return UsageError(command,
                              name + " needs " + RangeText(*option) + ", not '" + value + "'");
        parsed->values_[name] = value;
    }
    std::size_t want = command.operands.size();
    // With two operands wanted and one given, operands[1] names the first one missing.
    if (parsed->operands_.size() < want)
        return UsageError(command,
                          std::string("missing ") + command.operands[parsed->operands_.size()]);
    if (parsed->operands_.size() > want)
        return UsageError(command, "unexpected argument '" + parsed->operands_[want] + "'");
    return -1;
}

std::string UsageLine(const CommandSpec& command) {
    std::string line = std::string("usage: disktool ") + command.name;
    for (const char* operand : command.operands)
        line += std::string(" ") + operand;
    for (const OptionSpec& option : command.options) {
        line += std::string(" [") + option.name;
        if (option.TakesValue()) line += std::string(" ") + option.valueName;
        line += "]";
    }
    line += " [-h|--help]";
    return Wrap(line, 8, 100);
}

void PrintExitCodes(std::FILE* out) {
    std::fputs(
        "\nExit codes: 0 done (check: the set is sound); 1 the command failed or found a "
        "problem;\n2 a usage error.\n",
        out);
}

void PrintCommandHelp(const CommandSpec& command, std::FILE* out) {
    std::fprintf(out, "%s\n\n%s\n", UsageLine(command).c_str(), command.description);
    if (!command.options.empty()) std::fputc('\n', out);
    const std::size_t kColumn = 22;
    for (const OptionSpec& option : command.options) {
        std::string head = std::string("  ") + option.name;
        if (option.TakesValue()) head += std::string(" ") + option.valueName;
        // Keeps at least one blank before the help text: "  --capacity BYTES" has 18 characters
        // and is padded to 22, while a heading of 22 or more gets a line of its own.
        if (head.size() + 1 > kColumn)
            head += "\n" + std::string(kColumn, ' ');
        else
            head.resize(kColumn, ' ');
        std::fprintf(out, "%s%s\n", head.c_str(), Wrap(option.help, kColumn, 80).c_str());
    }
    PrintExitCodes(out);
}
