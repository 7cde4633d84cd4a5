// IniDocument edits: a document edited many times answers every lookup as its own text read
// again would, and its offsets match its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/ini_document.h"

namespace {

struct Edit {
    const char* section;
    const char* key;
    const char* value;  // null: remove the key (the section when the key is null too)
};

// Every section and key name the edits use, looked up in both documents; the names a lookup
// would not find are asked too.
void ExpectSameAnswers(const IniDocument& edited, const std::vector<Edit>& edits,
                       const std::string& step) {
    IniDocument reread(edited.Text());
    for (const Edit& asked : edits) {
        EXPECT_EQ(edited.KeyNames(asked.section), reread.KeyNames(asked.section))
            << step << ": keys of [" << asked.section << "]";
        for (const Edit& key : edits) {
            if (key.key == nullptr) continue;
            const std::string* got = edited.FindValue(asked.section, key.key);
            const std::string* want = reread.FindValue(asked.section, key.key);
            ASSERT_EQ(got == nullptr, want == nullptr)
                << step << ": [" << asked.section << "] " << key.key;
            if (got != nullptr) {
                EXPECT_EQ(*got, *want) << step << ": " << key.key;
            }
        }
    }
}

}  // namespace

TEST(IniDocument, EditedAnswersAsItsTextReadAgain) {
    // Records added to sections in turn (each insert moves the sections after it), replaced,
    // removed; names in other letter case; a duplicate section that lookups never see; blank
    // lines at a section's end; keys that the text turns into a section header, a comment or a
    // shorter name.
    const std::string start =
        "; head\r\n[Program]\r\nA.EXE=0|1|0\r\n\r\n[Samples]\r\nS.TXT=1|1|0\r\n"
        "[program]\r\nHIDDEN=1\r\n\r\n[Last]\r\nZ=9";
    const std::vector<Edit> edits = {
        {"Program", "B.DLL", "-3|1|0"},
        {"Samples", "T.TXT", "1|1|0"},
        {"program", "c.hlp", "0|1|0"},
        {"Last", "Y", "8"},
        {"New", "N1", "1"},
        {"Program", "a.exe", "0|0|0"},
        {"Samples", "S.TXT", "1|1|1"},
        {"New", "N2", "2"},
        {"Program", "HIDDEN", "2"},
        {"Samples", "[Trap]", "x"},
        {"Samples", "U.TXT", "1|1|0"},
        {"Last", ";note", "c"},
        {"Last", "K=V", "w"},
        {"Program", "D.DAT", "0|1|0"},
        {"Samples", "T.TXT", nullptr},
        {"Program", "E.DAT", "0|1|0"},
        {"New", nullptr, nullptr},
        {"Last", "X", "7"},
        {"Program", "F.DAT", "0|1|0"},
        {"New", "N3", "3"},
    };
    IniDocument document(start);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        std::string before = document.Text();
        if (edit.key == nullptr) {
            document.RemoveSection(edit.section);
        } else if (edit.value == nullptr) {
            document.RemoveKey(edit.section, edit.key);
        } else {
            IniDocument::Change change = document.SetValue(edit.section, edit.key, edit.value);
            // The text before the first changed line is as it was, and its length is the offset.
            std::size_t offset = document.TextSizeBefore(change.firstLine);
            EXPECT_EQ(document.Text().substr(0, offset), before.substr(0, offset)) << i;
            EXPECT_EQ(document.TextFrom(0, change.firstLine).size(), offset) << i;
        }
        std::string step = "after edit " + std::to_string(i);
        ExpectSameAnswers(document, edits, step);
        EXPECT_EQ(document.TextSizeBefore(static_cast<std::size_t>(-1)), document.Text().size())
            << step;
    }
}
