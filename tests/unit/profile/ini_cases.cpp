/*
 * Builds the table of INI texts, writes and queries, and carries single cases out. Value and List
 * work out the expected count and bytes, so the cutting rules stand in one place and not in every
 * row. For a case, PrepareIniCase has to run first, because the queries describe the file after
 * all its writes. AskIni then puts a query to the reader and returns an answer that can be
 * compared with the expected one, and Describe makes it printable.
 */
#include "unit/profile/ini_cases.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "os/os.h"

namespace {

IniQuery Value(const std::string& section, const std::string& key, const std::string& expected,
               std::size_t size = 255, const std::string& defaultValue = "<default>") {
    // The result counts the text without its closing zero, while the bytes include it. The
    // expected text must already be cut to fit: "plain value" read with size 6 is given as
    // "plain".
    return IniQuery{section, key, defaultValue, size, expected.size(), expected + '\0'};
}

// The key list of `names` read with a buffer of `size` bytes: cut at size - 2 when longer.
IniQuery List(const std::string& section, const std::vector<std::string>& names,
              std::size_t size = 256) {
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    // Two bytes are kept for the zeros that end the list. With size 3 the list "k\0" is cut to "k"
    // and the result is 1; with size 4 it fits and the result is 2. The size must be at least 2,
    // as the subtraction is unsigned.
    if (list.size() > size - 2) list.resize(size - 2);
    return IniQuery{section, std::nullopt, "", size, list.size(), list + '\0'};
}

// Holds the awkward lines together: text before any section, unequal and single quotes, two keys
// that differ only in case, a line without an equals sign, and a second section of the same name
// in another case.
const char kValues[] =
    "; a comment before the first section\r\n"
    "top=outside\r\n"
    "[Values]\r\n"
    "  Plain Key  =  plain value  \r\n"
    "double=\"quoted\"\r\n"
    "single='quoted'\r\n"
    "mismatched=\"abc'\r\n"
    "lonequote=\"\r\n"
    "inner=a \"b\" c\r\n"
    "empty=\r\n"
    "equals=a=b=c\r\n"
    "tabbed\t=\ttab value\t\r\n"
    "UPPER=Case\r\n"
    "upper=second\r\n"
    "noequals\r\n"
    "; hidden=comment\r\n"
    "\r\n"
    "[values]\r\n"
    "later=from the duplicate section\r\n"
    "[Other]\r\n"
    "k=v\r\n";

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

std::string ManyKeys(int count) {
    std::string text = "[Many]\r\n";
    // Starting at 1000 keeps each name at eight characters for counts up to 9000, so list lengths
    // are easy to work out.
    for (int i = 0; i < count; ++i)
        text += "key_" + std::to_string(1000 + i) + "=" + std::to_string(i) + "\r\n";
    return text;
}

// Must build the names exactly as ManyKeys does, in the same order. With 100 of them, a buffer of
// 256 bytes holds 254 bytes of list: 28 whole names at 9 bytes each, then "ke" of the next.
std::vector<std::string> ManyKeyNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("key_" + std::to_string(1000 + i));
    return names;
}

}  // namespace

std::vector<IniCase> IniCases() {
    std::vector<IniCase> cases;
    // Both UPPER and upper are listed, although a lookup finds only the first. The comment lines,
    // the line without an equals sign and the key of the duplicate section are left out. With size
    // 20 the list ends after "Plain Key", "double" and a single "s".
    const std::vector<std::string> valueKeys = {"Plain Key", "double", "single", "mismatched",
                                                "lonequote", "inner",  "empty",  "equals",
                                                "tabbed",    "UPPER",  "upper"};
    // Lookups ignore case and blanks around the key. Only a matching pair of quotes is removed,
    // and trailing blanks of a default value are cut off as well. Sizes 6 and 12 mark the limits:
    // five characters and a zero, then the whole value of eleven and a zero.
    cases.push_back({"values",
                     std::string(kValues),
                     {},
                     {
                         Value("Values", "plain key", "plain value"),
                         Value("VALUES", "PLAIN KEY", "plain value"),
                         Value("Values", "double", "quoted"),
                         Value("Values", "single", "quoted"),
                         Value("Values", "mismatched", "\"abc'"),
                         Value("Values", "lonequote", "\""),
                         Value("Values", "inner", "a \"b\" c"),
                         Value("Values", "empty", ""),
                         Value("Values", "equals", "a=b=c"),
                         Value("Values", "tabbed", "tab value"),
                         Value("Values", "upper", "Case"),
                         Value("Values", "  upper  ", "Case"),
                         Value("Values", "noequals", "<default>"),
                         Value("Values", "later", "<default>"),
                         Value("Values", "top", "<default>"),
                         Value("Values", "missing", "fallback", 255, "fallback   "),
                         Value("Values", "missing", "", 255, ""),
                         Value("Nowhere", "k", "<default>"),
                         Value("Other", "K", "v"),
                         Value("Values", "plain key", "plain", 6),
                         Value("Values", "plain key", "plain value", 12),
                         List("Values", valueKeys),
                         List("values", valueKeys),
                         List("Values", valueKeys, 20),
                         List("Values", valueKeys, 21),
                         List("Other", {"k"}),
                         List("Other", {"k"}, 3),
                         List("Other", {"k"}, 4),
                         List("Nowhere", {}),
                     }});
    // The empty key reads as the first line "=value" of the section. (The key lists of such a
    // section differ: the section reader refuses it.)
    cases.push_back({"empty keys",
                     std::string("[S]\r\nbefore=1\r\n=first\r\nafter=2\r\n  =blank\r\n"
                                 "[T]\r\n =only\r\nlater=4\r\n[U]\r\nplain=5\r\n"),
                     {},
                     {Value("S", "after", "2"), Value("S", "", "first"), Value("T", "", "only"),
                      Value("T", "later", "4"), Value("U", "", "<default>")}});
    // A file that does not exist answers like a file without the section: the default value, and
    // an empty list.
    cases.push_back({"missing file",
                     std::nullopt,
                     {},
                     {Value("Values", "k", "<default>"), List("Values", {})}});
    // The last line has to count although nothing ends it.
    cases.push_back({"lf only and no final line end",
                     std::string("[S]\na=1\nb = 2"),
                     {},
                     {Value("S", "a", "1"), Value("S", "b", "2"), List("S", {"a", "b"})}});

    // Two different halves show which end was cut: size 255 leaves 254 characters, 150 of a and
    // 104 of b. The quoted and padded copies expect the same 254, so quotes and blanks must be
    // removed before the cut, not after it.
    const std::string longValue = Repeat('a', 150) + Repeat('b', 150);
    cases.push_back(
        {"long values",
         "[L]\r\nplain=" + longValue + "\r\nquoted=\"" + longValue +
             "\"\r\nblanks=   " + longValue + "   \r\n",
         {},
         {Value("L", "plain", longValue.substr(0, 254)),
          Value("L", "quoted", longValue.substr(0, 254)),
          Value("L", "blanks", longValue.substr(0, 254)), Value("L", "plain", longValue, 512)}});

    // 100 names of 8 characters: 900 bytes of list.
    cases.push_back({"long key list",
                     ManyKeys(100),
                     {},
                     {List("Many", ManyKeyNames(100), 256), List("Many", ManyKeyNames(100), 512),
                      List("Many", ManyKeyNames(100), 1024), Value("Many", "KEY_1099", "99")}});

    // Starts without a file, so the first write has to create it. The key list then shows that new
    // keys are added behind the existing ones.
    cases.push_back({"writes create file, section and key",
                     std::nullopt,
                     {{"Tools", std::string("TOOL.DLL"), std::string("0|1|0")},
                      {"Tools", std::string("HELP.HLP"), std::string("-3|0|0")},
                      {"Docs", std::string("README.TXT"), std::string("0|1|1")}},
                     {List("Tools", {"TOOL.DLL", "HELP.HLP"}), Value("tools", "tool.dll", "0|1|0"),
                      Value("Tools", "HELP.HLP", "-3|0|0"), Value("Docs", "README.TXT", "0|1|1")}});

    // Writes match names in any case, and a replaced key keeps its spelling and place: the list
    // still says "a" after a write to "A". The new key must land in [S] and not behind [T]. Blanks
    // and quotes around a written value are gone when it is read back.
    cases.push_back({"writes replace in place",
                     std::string("[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nc=3\r\n"),
                     {{"s", std::string("A"), std::string("9")},
                      {"S", std::string("new"), std::string("4")},
                      {"t", std::string("C"), std::string("  7  ")},
                      {"T", std::string("d"), std::string("\"x\"")}},
                     {List("S", {"a", "b", "new"}), Value("S", "a", "9"), Value("S", "new", "4"),
                      List("T", {"c", "d"}), Value("T", "c", "7"), Value("T", "d", "x")}});

    // Reading stops at the first [S], so a write that changed b in the second one would not be
    // visible.
    cases.push_back({"writes go to the first of duplicate sections",
                     std::string("[S]\r\na=1\r\n[S]\r\nb=2\r\n"),
                     {{"S", std::string("b"), std::string("new")}},
                     {List("S", {"a", "b"}), Value("S", "b", "new")}});

    // A write without a value removes one key; a write without a key removes the whole section.
    cases.push_back({"writes remove keys and sections",
                     std::string("[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n"),
                     {{"S", std::string("a"), std::nullopt}, {"T", std::nullopt, std::nullopt}},
                     {List("S", {"b"}), Value("S", "a", "<default>"), List("T", {})}});
    return cases;
}

bool PrepareIniCase(IniFile& ini, const IniCase& c, const std::string& path) {
    std::string host = os::ToHostPath(path.c_str());
    // Clears what an earlier case left at this path. The result is ignored because the file may
    // not exist.
    std::remove(host.c_str());
    if (c.text) {
        // Binary mode keeps the line ends as the case gives them; text mode on Windows would turn
        // each \n into \r\n. The stream closes at the end of this block, so the text is on disk
        // before the writes start.
        std::ofstream out(host, std::ios::binary);
        out << *c.text;
        if (!out) return false;
    }
    for (const IniWrite& w : c.writes) {
        // A missing key or value becomes a null pointer, which is how WriteString is asked to
        // remove something. An empty string would be a different request.
        const char* key = w.key ? w.key->c_str() : nullptr;
        const char* value = w.value ? w.value->c_str() : nullptr;
        if (!ini.WriteString(w.section.c_str(), key, value, path.c_str())) return false;
    }
    return true;
}

IniAnswer AskIni(const IniFile& ini, const std::string& path, const IniQuery& q) {
    // One guard byte past the buffer shows writes beyond it.
    std::vector<char> buffer(q.size + 1, '\x55');
    // A null key asks for the key list, whereas an empty one looks for a line that starts with the
    // equals sign.
    const char* key = q.key ? q.key->c_str() : nullptr;
    std::size_t result = ini.GetString(q.section.c_str(), key, q.defaultValue.c_str(),
                                       buffer.data(), q.size, path.c_str());
    IniAnswer answer{result, std::string()};
    // Only a result below the size leaves room for the byte behind the text. A larger one gives
    // empty bytes, which match no expected answer, since those all end in a zero. A zero that was
    // never written shows up as the fill byte.
    if (result < q.size) answer.bytes.assign(buffer.data(), result + 1);
    // The marker makes the comparison fail even when result and text are right.
    if (buffer[q.size] != '\x55') answer.bytes += "<overrun>";
    return answer;
}

std::string Describe(const IniAnswer& answer) {
    // An answer of 5 with the text "plain" comes out as 5 [plain\0].
    std::string text = std::to_string(answer.result) + " [";
    for (char c : answer.bytes)
        text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return text + "]";
}
