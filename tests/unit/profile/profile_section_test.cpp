// ProfileSection walks and ProfileString reads and writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "errors/setup_exceptions.h"
#include "profile/profile_item.h"
#include "profile/profile_section.h"
#include "test_support/temp_dir.h"

namespace {

// The tests write small profile files into a temporary folder and read them back as a key walk, as
// a single item, or as records handed to a visitor. In a key walk First starts the list, Next
// moves on, and both fill the same item, so a key has to be copied out before the next call.
// WalkKeys is that loop. The visitor readers return the number of records visited. The last test
// sends one text through the file reader and the in-memory reader and demands equal answers,
// refusals included.
std::vector<std::string> WalkKeys(ProfileSection& section, ProfileItem& item) {
    std::vector<std::string> keys;
    for (bool more = section.First(item); more; more = section.Next(item))
        keys.push_back(item.key);
    return keys;
}

}  // namespace

TEST(ProfileSection, ListsAKeyListLongerThanTheFirstBuffers) {
    TempDir dir;
    std::string text = "[Big]\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        expected.push_back("KEY" + std::to_string(10000 + i));  // 9 bytes with its zero: 900 bytes
        text += expected.back() + "=" + std::to_string(i) + "\r\n";
    }
    dir.WriteFile("big.ini", text);
    ProfileSection section("Big");
    section.SetFile(dir / "big.ini");
    ProfileString item;
    // Equality with the list built while writing checks order and completeness together: a list
    // cut at 256 or 512 bytes would lose keys at its end.
    EXPECT_EQ(WalkKeys(section, item), expected);
    EXPECT_EQ(section.KeyListSize(), 1024u);  // 256 and 512 were cut
    // The walk fills in the item's section and file along with its key, so the item can be used
    // for reading without further set-up.
    EXPECT_EQ(item.section, "Big");
    EXPECT_EQ(std::string(item.file), dir / "big.ini");
    // Asking again after the end keeps answering false; the walk does not start over at the first
    // key.
    EXPECT_FALSE(section.Next(item));
    EXPECT_FALSE(section.Next(item));
}

TEST(ProfileSection, ExactFitOfTheFirstBufferStillGrows) {
    // 254 bytes of names (cut sign at size - 2): the list must still be read whole.
    TempDir dir;
    std::string text = "[Fit]\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 25; ++i) {
        expected.push_back("NAME" + std::to_string(10000 + i));  // 10 bytes with its zero
        text += expected.back() + "=1\r\n";
    }
    expected.push_back("ABC");  // 250 + 4 = 254
    text += "ABC=1\r\n";
    dir.WriteFile("fit.ini", text);
    // The file says [Fit] and the section asks for "fit": section names match without regard to
    // letter case.
    ProfileSection section("fit");
    section.SetFile(dir / "fit.ini");
    ProfileString item;
    EXPECT_EQ(WalkKeys(section, item), expected);
    // A 256-byte buffer reports 254 both for a cut list and for this complete one. The two cannot
    // be told apart, so the list is asked for again with 512 bytes, where 254 is clearly below the
    // cut sign of 510.
    EXPECT_EQ(section.KeyListSize(), 512u);
}

TEST(ProfileSection, EmptyOrMissingSectionsGiveNoKey) {
    TempDir dir;
    dir.WriteFile("p.ini", "[Empty]\r\n[Other]\r\nk=1\r\n");
    ProfileString item;
    for (const char* name : {"Empty", "Missing"}) {
        ProfileSection section(name);
        section.SetFile(dir / "p.ini");
        EXPECT_FALSE(section.First(item)) << name;
        // A First that found nothing leaves nothing for Next either.
        EXPECT_FALSE(section.Next(item)) << name;
    }
    ProfileSection noFile("Other");
    noFile.SetFile(dir / "absent.ini");
    EXPECT_FALSE(noFile.First(item));
    ProfileSection notFirst("Other");
    notFirst.SetFile(dir / "p.ini");
    EXPECT_FALSE(notFirst.Next(item));  // Next before First hands out nothing
}

TEST(ProfileSection, ASectionWithAnEmptyKeyIsRefused) {
    // Wherever the line stands, and whatever its value: the platform lists no key after it.
    const char* sections[] = {"[G]\r\n=x|0|1|1|0|\r\nA.TXT=1|0|1|1|0|\r\n",
                              "[G]\r\nA.TXT=1|0|1|1|0|\r\n  =\r\nB.TXT=1|0|1|1|0|\r\n"};
    TempDir dir;
    for (const char* text : sections) {
        SCOPED_TRACE(text);
        // The sound section [H] follows the damaged one, to show that the refusal is confined to
        // the section holding the empty key.
        dir.WriteFile("setup.ini", std::string(text) + "[H]\r\nC.TXT=1\r\n");
        ProfileSection section("G");
        section.SetFile(dir / "setup.ini");
        ProfileString item;
        std::string subject;
        // If First returned without throwing, this value would stay and fail the check on the
        // cause below.
        int cause = -1;
        try {
            // The refusal comes from First itself, even in the second text, where A.TXT stands
            // before the empty key. No key of a damaged section is handed out before the damage is
            // noticed.
            section.First(item);
        } catch (CInstallProfileException* e) {
            cause = e->m_cause;
            subject = e->m_subject;
            // The exception is caught by pointer and has to be released here. Cause and subject
            // are copied first because the object is gone afterwards.
            e->Delete();
        }
        EXPECT_EQ(cause, CInstallProfileException::emptyKey);
        EXPECT_EQ(subject, "[G]");
        // The other sections read as usual.
        ProfileSection other("H");
        other.SetFile(dir / "setup.ini");
        EXPECT_EQ(WalkKeys(other, item), std::vector<std::string>{"C.TXT"});
    }
}

TEST(ProfileString, ReadsWithTheCurrentValueAsDefaultAndWrites) {
    TempDir dir;
    dir.WriteFile("p.ini", "[S]\r\nquoted = \"a|b\" \r\n");
    ProfileString s;
    s.file = dir / "p.ini";
    s.section = "s";
    s.key = "QUOTED";
    // "s" and "QUOTED" find [S] and quoted despite the other letter case. The quotes and the blank
    // after them are not part of the value.
    EXPECT_TRUE(s.Read());
    EXPECT_EQ(s.GetValue(), "a|b");
    EXPECT_FALSE(s.IsModified());
    s.value = "A|B";
    EXPECT_TRUE(s.IsModified());  // letter case counts

    s.key = "missing";
    s.value = "kept";
    // The key is absent, so the current value comes back as the default and the answer is still
    // true. The result tells whether a value is there, not whether the key exists; with an empty
    // default it turns false.
    EXPECT_TRUE(s.Read());
    EXPECT_EQ(s.GetValue(), "kept");
    s.value = "";
    EXPECT_FALSE(s.Read());

    s.key = "written";
    s.value = "1|2|3";
    EXPECT_TRUE(s.Write());
    // Cleared on purpose: otherwise the default could return "1|2|3" even if nothing had reached
    // the file.
    s.value = "";
    s.Read();
    EXPECT_EQ(s.GetValue(), "1|2|3");
    EXPECT_EQ(s.readValue, "1|2|3");
}

TEST(ProfileString, ValuesAreCutTo254Characters) {
    TempDir dir;
    std::string longValue(300, 'v');
    // Marks index 253, the last character that survives a cut to 254, so it differs from the run
    // of v around it.
    longValue[253] = 'L';
    dir.WriteFile("p.ini", "[S]\r\nlong=" + longValue + "\r\n");
    ProfileString s;
    s.file = dir / "p.ini";
    s.section = "S";
    s.key = "long";
    s.Read();
    EXPECT_EQ(s.GetValue(), longValue.substr(0, 254));
}

TEST(ReadSectionRecords, VisitsEveryKeyWithItsValueInFileOrder) {
    TempDir dir;
    // The keys are out of alphabetical order, one value contains the separator and one is empty.
    // The visitor gets them in file order, unsplit, and c is still visited.
    dir.WriteFile("p.ini", "[S]\r\nb=2|x\r\na=1\r\nc=\r\n");
    std::vector<std::string> seen;
    std::size_t count = ReadSectionRecords(dir / "p.ini", "S",
                                           [&](const std::string& key, const std::string& value) {
                                               seen.push_back(key + "=" + value);
                                           });
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(seen, (std::vector<std::string>{"b=2|x", "a=1", "c="}));
}

TEST(WriteSectionRecords, WritesEveryRecordInOrderAndReportsAFileThatCannotBeWritten) {
    TempDir dir;
    dir.WriteFile("log.ini", "[S]\r\nold=0\r\n");
    const std::vector<SectionRecord> records = {{"b", "2|x"}, {"a", "1"}, {"old", "9"}};
    EXPECT_TRUE(WriteSectionRecords(dir / "log.ini", "S", records));
    std::vector<std::string> seen;
    ReadSectionRecords(dir / "log.ini", "S", [&](const std::string& key, const std::string& value) {
        seen.push_back(key + "=" + value);
    });
    // The existing key old is changed where it stands and so reads first, although it was passed
    // last. The new keys b and a are added behind it in the order given.
    EXPECT_EQ(seen, (std::vector<std::string>{"old=9", "b=2|x", "a=1"}));

    // The folder does not exist, so the write reports failure. An empty record list, in contrast,
    // counts as success.
    EXPECT_FALSE(WriteSectionRecords(dir / "missing\\log.ini", "S", records));
    EXPECT_TRUE(WriteSectionRecords(dir / "log.ini", "S", {}));
}

namespace {

// A section's walk as "key=value" lines, or "refused N" for the profile exception it throws.
std::vector<std::string> Walk(const std::function<std::size_t(const RecordVisitor&)>& read) {
    // Lives outside the try block, so records visited before a refusal remain in the result.
    // "refused 2" on its own therefore proves that no record was handed out first.
    std::vector<std::string> seen;
    try {
        std::size_t count = read([&](const std::string& key, const std::string& value) {
            seen.push_back(key + "=" + value);
        });
        EXPECT_EQ(count, seen.size());
    } catch (CInstallProfileException* e) {
        seen.push_back("refused " + std::to_string(e->m_cause));
        e->Delete();
    }
    return seen;
}

}  // namespace

// The text read once answers every section as the walk through DefaultIniFile() does (natively
// our reader, under Wine the platform's).
TEST(ProfileText, WalksEverySectionAsTheFileWalkDoes) {
    const std::string longValue(300, 'v');
    const std::string text =
        "; a comment\r\nstray=before any section\r\n"
        "[Plain]\r\nA.TXT=0|1|0\r\nb.txt = -3|0|0 \r\nC.DLL=\"quoted|1\"\r\nD='single'\r\n"
        "[Duplicates]\r\nK=first\r\nk=second\r\nNOVALUE\r\nNOVALUE=later\r\nK=third\r\n"
        "[ Spaced ]\r\n  x = 1  \r\nempty=\r\n"
        "[Long]\r\nL=" +
        longValue +
        "\r\n"
        "[plain]\r\nLATER=the second section of a name does not count\r\n"
        "[EmptyKey]\r\nbefore=1\r\n=stray\r\nafter=2\r\n"
        "[Empty]\r\n"
        "[LfOnly]\nx=1\ny=2";
    TempDir dir;
    dir.WriteFile("p.ini", text);
    // One object answers the whole loop below; the file is not read again for the in-memory side.
    std::unique_ptr<ProfileText> once = ProfileText::Read(dir / "p.ini");
    for (const char* section : {"Plain", "PLAIN", "Duplicates", "Spaced", "Long", "EmptyKey",
                                "Empty", "LfOnly", "Missing"}) {
        auto byFile = Walk([&](const RecordVisitor& visit) {
            return ReadSectionRecords(dir / "p.ini", section, visit);
        });
        auto byText =
            Walk([&](const RecordVisitor& visit) { return once->ReadSection(section, visit); });
        EXPECT_EQ(byText, byFile) << section;
    }
    // What the walks give, so that both cannot agree on nothing.
    auto plain = Walk([&](const RecordVisitor& v) { return once->ReadSection("Plain", v); });
    EXPECT_EQ(plain, (std::vector<std::string>{"A.TXT=0|1|0", "b.txt=-3|0|0", "C.DLL=quoted|1",
                                               "D=single"}));
    auto duplicates =
        Walk([&](const RecordVisitor& v) { return once->ReadSection("Duplicates", v); });
    // A value is looked up by name and the first match wins, so K, k and the last K all give
    // "first". The two NOVALUE lines yield one record, and it is empty, not "later".
    EXPECT_EQ(duplicates, (std::vector<std::string>{"K=first", "k=first", "NOVALUE=", "K=first"}));
    auto cut = Walk([&](const RecordVisitor& v) { return once->ReadSection("Long", v); });
    EXPECT_EQ(cut, (std::vector<std::string>{"L=" + longValue.substr(0, 254)}));
    auto refused = Walk([&](const RecordVisitor& v) { return once->ReadSection("EmptyKey", v); });
    EXPECT_EQ(refused, (std::vector<std::string>{"refused 2"}));
    // A missing file is an empty profile.
    EXPECT_EQ(Walk([&](const RecordVisitor& v) {
                  // Read returns a usable object even without a file, so the result can be
                  // dereferenced directly; its sections just have no records.
                  return ProfileText::Read(dir / "none.ini")->ReadSection("Plain", v);
              }),
              std::vector<std::string>{});
}
