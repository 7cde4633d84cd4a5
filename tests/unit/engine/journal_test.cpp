// The run's journal: its lines read back as written up to the first one that is not whole, and
// what a rollback and a commit do with the changes a copy made.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/install_journal.h"
#include "engine/rollback.h"
#include "engine_fixture.h"
#include "os/os.h"
#include "paths/disk_actions.h"

bool operator==(const JournalEntry& a, const JournalEntry& b) {
    return a.kind == b.kind && a.path == b.path && a.other == b.other;
}

void PrintTo(const JournalEntry& entry, std::ostream* out) {
    *out << static_cast<char>(entry.kind) << ' ' << entry.path << ' ' << entry.other;
}

namespace {

namespace fs = std::filesystem;

const std::vector<JournalEntry> kEveryKind = {
    {ChangeKind::logCreated, "C:\\WINDOWS\\MVKTD.LOG", ""},
    {ChangeKind::logSaved, "C:\\WINDOWS\\MVKTD.LOG", "C:\\WINDOWS\\0A1B2C3D.LOG"},
    {ChangeKind::folderCreated, "C:\\TANDRIL\\", ""},
    {ChangeKind::fileCreated, "C:\\TANDRIL\\0000BEEF.EXE", ""},
    {ChangeKind::movedAside, "C:\\TANDRIL\\TOOL.DLL", "C:\\TANDRIL\\12345678.DLL"},
    {ChangeKind::filePlaced, "C:\\TANDRIL\\TOOL.DLL", "C:\\TANDRIL\\0000BEEF.EXE"},
    {ChangeKind::notPlaced, "C:\\TANDRIL\\TOOL.DLL", ""},
    {ChangeKind::sharedUseRaised, "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", ""},
    {ChangeKind::replaceAtRestart, "C:\\WINDOWS\\SYSTEM\\BUSY.DLL", "C:\\W\\9.DLL"},
    {ChangeKind::groupCreated, "Morvek Quillon", ""},
    {ChangeKind::itemCreated, "Morvek Quillon", "Tandril"},
    {ChangeKind::removalBegun, "C:\\WINDOWS\\MVKTD.LOG", ""},
    {ChangeKind::sharedUseLowered, "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", "3"},
};

TEST(Journal, ReadsBackEveryKindAndStopsAtTheFirstLineThatIsNotWhole) {
    std::string text;
    std::vector<std::size_t> ends;  // where each line ends
    for (const JournalEntry& entry : kEveryKind) {
        text += JournalLine(entry);
        ends.push_back(text.size());
    }
    EXPECT_EQ(ParseJournal(text), kEveryKind);

    // Cut at every byte: exactly the lines that ended before the cut are read.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= cut)
            ++whole;
        std::vector<JournalEntry> expected(kEveryKind.begin(), kEveryKind.begin() + whole);
        ASSERT_EQ(ParseJournal(text.substr(0, cut)), expected) << "cut at " << cut;
    }

    // A changed byte, or a line of zeros after the last one (a crash during a write can leave
    // either), ends the journal at that line.
    std::string changed = text;
    changed[ends[2] + 5] ^= 0x01;
    EXPECT_EQ(ParseJournal(changed).size(), 3u);
    EXPECT_EQ(ParseJournal(text + std::string(40, '\0') + "\r\n").size(), kEveryKind.size());
}

TEST(Journal, TheWriterPutsEachEntryOnDiskAtOnceAndRefusesPathsItCouldNotReadBack) {
    TempDir dir;
    std::string path = dir / "MVKTD.JNL";
    JournalWriter writer(path);
    EXPECT_FALSE(dir.HostExists("MVKTD.JNL"));  // nothing before the first entry
    writer.Write(ChangeKind::folderCreated, "C:\\A\\");
    // Read by another handle while the writer still holds the file.
    EXPECT_EQ(ReadJournal(path),
              (std::vector<JournalEntry>{{ChangeKind::folderCreated, "C:\\A\\", ""}}));
    writer.Write(ChangeKind::movedAside, "C:\\A\\B.DLL", "C:\\A\\C.DLL");
    EXPECT_EQ(ReadJournal(path).size(), 2u);

    EXPECT_EQ(Catch([&] { writer.Write(ChangeKind::fileCreated, "C:\\A\\B|C.DLL"); }),
              (Thrown{"CFileException", CFileException::badPath}));
    EXPECT_EQ(ReadJournal(path).size(), 2u);
    EXPECT_EQ(writer.Entries().size(), 2u);

    writer.Discard();
    EXPECT_FALSE(dir.HostExists("MVKTD.JNL"));
    EXPECT_TRUE(ReadJournal(path).empty());
}

TEST(Journal, AResumedJournalGoesOnAfterItsWholeLinesAndDropsATornOne) {
    TempDir dir;
    const std::string path = dir / "MVKTD.JNL";
    const std::vector<JournalEntry> earlier = {
        {ChangeKind::removalBegun, "C:\\WINDOWS\\MVKTD.LOG", ""},
        {ChangeKind::sharedUseLowered, "C:\\WINDOWS\\SYSTEM\\A.DLL", "2"},
    };
    const JournalEntry next{ChangeKind::sharedUseLowered, "C:\\WINDOWS\\SYSTEM\\B.DLL", "1"};
    // What a kill left: the whole lines, then a line cut short, longer than the next one.
    std::string torn = JournalLine({ChangeKind::sharedUseLowered,
                                    "C:\\WINDOWS\\SYSTEM\\A LONGER NAME THAN THE NEXT.DLL", "9"});
    torn.resize(torn.size() - 3);
    dir.WriteFile("MVKTD.JNL", JournalLine(earlier[0]) + JournalLine(earlier[1]) + torn);

    JournalWriter writer(path);
    writer.Resume(ReadJournal(path));
    EXPECT_EQ(writer.Entries(), earlier);
    writer.Write(next.kind, next.path, next.other);
    std::vector<JournalEntry> expected = earlier;
    expected.push_back(next);
    EXPECT_EQ(writer.Entries(), expected);
    EXPECT_EQ(dir.ReadFile("MVKTD.JNL"),
              JournalLine(earlier[0]) + JournalLine(earlier[1]) + JournalLine(next));
    writer.Write(ChangeKind::sharedUseLowered, "C:\\C.DLL", "4");
    EXPECT_EQ(ReadJournal(path).size(), 4u);

    EXPECT_TRUE(IsRemovalJournal(expected));
    EXPECT_FALSE(IsRemovalJournal(kEveryKind));
    EXPECT_FALSE(IsRemovalJournal({}));
}

// Records what the platform is asked to undo; the restoration at restart answers as told.
class FakeRollbackServices : public RollbackServices {
  public:
    void LowerSharedUse(const std::string& file) override { lowered.push_back(file); }
    bool RestoreAtRestart(const std::string& aside, const std::string& original) override {
        atRestart.push_back(original + "<" + aside);
        return restoreAtRestart;
    }
    bool DeleteProgramItem(const std::string& group, const std::string& item) override {
        deletedItems.push_back(group + "/" + item);
        return true;
    }
    bool DeleteProgramGroup(const std::string& group) override {
        deletedGroups.push_back(group);
        return true;
    }
    bool RestoreRegistryValue(const std::string& key, const RegistryValueRecord& value) override {
        registry.push_back("value " + key + "/" + value.name +
                           (value.existed ? "=" + value.data : " gone"));
        return registryAnswer;
    }
    bool DeleteRegistryKey(const std::string& key) override {
        registry.push_back("key " + key);
        return registryAnswer;
    }
    bool restoreAtRestart = true;
    bool registryAnswer = true;
    std::vector<std::string> registry;
    std::vector<std::string> deletedItems;
    std::vector<std::string> deletedGroups;
    std::vector<std::string> lowered;
    std::vector<std::string> atRestart;
};

TEST(Journal, RegistryValuesOfAnyBytesComeBackAsTheyWere) {
    const RegistryValueRecord values[] = {
        {"", false, 0, ""},
        {"Path", true, 1, std::string("C:\\OLD|DIR\r\n\0", 13)},
        {"Name:with|marks", true, 4, std::string("\x01\0\0\xff", 4)},
        {"Empty", true, 3, ""},
    };
    for (const RegistryValueRecord& value : values) {
        SCOPED_TRACE(value.name);
        const std::string field = EncodeRegistryValue(value);
        EXPECT_EQ(field.find_first_of("|\r\n"), std::string::npos);
        RegistryValueRecord back;
        ASSERT_TRUE(DecodeRegistryValue(field, &back));
        EXPECT_EQ(back, value);
        // The field survives a journal line.
        std::vector<JournalEntry> read = ParseJournal(
            JournalLine({ChangeKind::registryValueWritten, "SOFTWARE\\Morvek", field}));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].other, field);
    }
    RegistryValueRecord ignored;
    for (const char* bad : {"", "50", "50:", "5:-", "50:1", "50:x:00", "50:1:0", "50:1:zz"})
        EXPECT_FALSE(DecodeRegistryValue(bad, &ignored)) << bad;
}

TEST(Rollback, RegistryValuesGoBackBeforeTheKeysTheRunMade) {
    auto value = [](const std::string& key, RegistryValueRecord record) {
        return JournalEntry{ChangeKind::registryValueWritten, key, EncodeRegistryValue(record)};
    };
    const std::vector<JournalEntry> entries = {
        {ChangeKind::registryKeyCreated, "SOFTWARE\\Morvek", ""},
        {ChangeKind::registryKeyCreated, "SOFTWARE\\Morvek\\Velumin", ""},
        value("SOFTWARE\\Morvek\\Velumin", {"Root", false, 0, ""}),
        value("App", {"", true, 1, "old"}),
        {ChangeKind::registryValueWritten, "App", "not a value"},
    };
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "the registry takes it" : "the registry refuses");
        FakeRollbackServices undo;
        undo.registryAnswer = answer;
        RecordingLog log;
        RollbackResult undone = RollBack(entries, undo, log);
        EXPECT_EQ(undo.registry, (std::vector<std::string>{
                                     "value App/=old", "value SOFTWARE\\Morvek\\Velumin/Root gone",
                                     "key SOFTWARE\\Morvek\\Velumin", "key SOFTWARE\\Morvek"}));
        // The line the journal does not give whole is never undone, and said so.
        EXPECT_EQ(undone.undone, answer ? 4 : 0);
        EXPECT_EQ(undone.failed, answer ? 1 : 5);
        ASSERT_EQ(log.lines.size(), 5u);
        EXPECT_EQ(log.lines[0],
                  "rollback: registry HKLM\\App: a value the journal does not give whole is left "
                  "as it is");
        EXPECT_EQ(log.lines[1],
                  answer ? "rollback: registry HKLM\\App: (default) restored"
                         : "rollback: registry HKLM\\App: (default) could not be restored");
        EXPECT_EQ(log.lines[4],
                  answer ? "rollback: registry HKLM\\SOFTWARE\\Morvek deleted"
                         : "rollback: registry HKLM\\SOFTWARE\\Morvek could not be deleted");
    }
}

TEST(Rollback, TheRunsProgramItemsGoBeforeTheGroupItMade) {
    FakeRollbackServices undo;
    RecordingLog log;
    RollbackResult undone = RollBack({{ChangeKind::groupCreated, "Tools", ""},
                                      {ChangeKind::itemCreated, "Tools", "Tandril"},
                                      {ChangeKind::itemCreated, "Tools", "Read Me"}},
                                     undo, log);
    EXPECT_EQ(undo.deletedItems, (std::vector<std::string>{"Tools/Read Me", "Tools/Tandril"}));
    EXPECT_EQ(undo.deletedGroups, (std::vector<std::string>{"Tools"}));
    EXPECT_EQ(undone.undone, 3);
    EXPECT_EQ(log.lines.back(), "rollback: program group \"Tools\" deleted");
}

// A copy with its journal over a drive that already holds an older TOOL.DLL, a shared library in
// both system folders and an uninstall log of an earlier install.
class RollbackTest : public EngineTest {
  protected:
    RollbackTest() : writer(dir / "WINDOWS\\MVKTD.JNL") {
        WithoutUser();
        journal = &writer;
        disk::MakeDirectory(InstallPath(dir / "APP\\"), false);
        dir.WriteFile("APP\\TOOL.DLL", "old tool");
        dir.WriteFile("WINDOWS\\SHARED.DLL", "old shared");
        dir.WriteFile("WINDOWS\\SYSTEM\\SHARED.DLL", "system shared");
        dir.WriteFile("WINDOWS\\mvktd.log", "[Earlier]\r\nOLD.TXT=0|1|0\r\n");
        FileGroup& group = AddGroup("Main");
        WriteArchive("MAIN.1", {Member("TOOL.DLL", "new tool", 0),
                                Member("README.TXT", "read me", 1), Member("DEEP.TXT", "deep", 0),
                                Member("SHARED.DLL", "new shared", DestinationMap::kSystemId)});
        AddSourceFile("MAIN.1", SourceFile::kArchive, 40, 1, false, 0, group, 4);
        destinations.SetPath(0, dir / "APP\\");
        destinations.SetPath(1, dir / "APP\\NEW\\DEEPER\\");
        before = Tree();
    }

    // Every folder and file of the drive but the diskettes and the journal, with its bytes.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(dir.HostPath())) {
            std::string name = fs::relative(entry.path(), dir.HostPath()).generic_string();
            if (name.rfind("SET", 0) == 0 || name == "WINDOWS/MVKTD.JNL") continue;
            tree[name] = entry.is_directory() ? "<folder>" : dir.ReadFile(name);
        }
        return tree;
    }

    JournalWriter writer;
    FakeRollbackServices undo;
    std::map<std::string, std::string> before;
};

TEST_F(RollbackTest, UndoesEveryChangeOfTheCopyInReverse) {
    EXPECT_EQ(RunCopy(), CopyResult::End::completed);
    ASSERT_EQ(dir.ReadFile("APP\\TOOL.DLL"), "new tool");
    ASSERT_NE(Tree(), before);
    // The journal on disk holds what the writer holds.
    EXPECT_EQ(ReadJournal(writer.Path()), writer.Entries());

    std::vector<std::size_t> left;
    RollbackResult undone = RollBack(ReadJournal(writer.Path()), undo, runLog,
                                     [&](std::size_t l, std::size_t) { left.push_back(l); });

    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(undone.restartNeeded);
    EXPECT_EQ(undone.failed, 0);
    EXPECT_EQ(undo.lowered, (std::vector<std::string>{dir / "WINDOWS\\SYSTEM\\SHARED.DLL"}));
    // The gauge counts down to 0, one step an entry.
    ASSERT_EQ(left.size(), writer.Entries().size());
    EXPECT_EQ(left.front(), writer.Entries().size() - 1);
    EXPECT_EQ(left.back(), 0u);
    EXPECT_NE(std::find(runLog.lines.begin(), runLog.lines.end(),
                        "rollback: restored " + dir / "APP\\TOOL.DLL"),
              runLog.lines.end());
}

TEST_F(RollbackTest, ALogTheRunMadeIsDeletedAndAHalfDoneChangeIsUndoneAsFarAsItWent) {
    // No earlier log; the journal is cut in the middle of its last line, as a kill leaves it.
    os::RemoveFile((dir / "WINDOWS\\mvktd.log").c_str());
    before = Tree();
    RunCopy();
    std::string text = dir.ReadFile("WINDOWS\\MVKTD.JNL");
    writer.Discard();
    dir.WriteFile("WINDOWS\\MVKTD.JNL", text.substr(0, text.size() - 7));

    RollbackResult undone = RollBack(ReadJournal(dir / "WINDOWS\\MVKTD.JNL"), undo, runLog);

    // The last entry (the shared library's count) was not read: its count stays raised, and so
    // does the file it counted, which only that entry's predecessors know of.
    EXPECT_EQ(undone.failed, 0);
    EXPECT_TRUE(undo.lowered.empty());
    std::map<std::string, std::string> after = Tree();
    EXPECT_FALSE(dir.HostExists("WINDOWS\\mvktd.log"));
    EXPECT_FALSE(dir.HostExists("APP\\NEW"));
    EXPECT_EQ(after["APP/TOOL.DLL"], "old tool");
    EXPECT_EQ(after["WINDOWS/SHARED.DLL"], "old shared");
    EXPECT_EQ(after["WINDOWS/SYSTEM/SHARED.DLL"], "system shared");
}

TEST_F(RollbackTest, AFileThatCannotGoBackIsLeftToTheRestartOrReported) {
    for (bool restartTakesIt : {true, false}) {
        SCOPED_TRACE(restartTakesIt ? "restored at restart" : "the system refuses");
        RunCopy();
        // Something now holds the name the old file must go back to.
        os::RemoveFile((dir / "APP\\TOOL.DLL").c_str());
        disk::MakeDirectory(InstallPath(dir / "APP\\TOOL.DLL\\"), false);
        dir.WriteFile("APP\\TOOL.DLL\\HELD", "held");
        undo = FakeRollbackServices();
        undo.restoreAtRestart = restartTakesIt;

        RollbackResult undone = RollBack(writer.Entries(), undo, runLog);

        ASSERT_EQ(undo.atRestart.size(), 1u);
        EXPECT_EQ(undo.atRestart[0].rfind(dir / "APP\\TOOL.DLL<", 0), 0u);
        EXPECT_EQ(undone.restartNeeded, restartTakesIt);
        EXPECT_EQ(undone.failed, restartTakesIt ? 0 : 1);
        // The old file is kept under its aside name either way: nothing is dropped.
        std::string aside = undo.atRestart[0].substr(undo.atRestart[0].find('<') + 1);
        EXPECT_EQ(dir.ReadFile(aside.substr(dir.Path().size())), "old tool");

        fs::remove_all(fs::path(dir.HostPath()) / "APP");
        disk::MakeDirectory(InstallPath(dir / "APP\\"), false);
        dir.WriteFile("APP\\TOOL.DLL", "old tool");
        writer.Discard();
    }
}

TEST_F(RollbackTest, ACommitKeepsTheNewFilesAndDropsWhatWasMovedAside) {
    RunCopy();
    std::map<std::string, std::string> installed = Tree();

    EXPECT_FALSE(CommitJournal(writer.Entries(), runLog));

    std::map<std::string, std::string> after = Tree();
    // Gone: the old TOOL.DLL and SHARED.DLL moved aside, and the copy of the uninstall log.
    EXPECT_EQ(installed.size() - after.size(), 3u);
    for (const auto& [name, content] : after)
        EXPECT_EQ(installed[name], content) << name;
    EXPECT_EQ(after["APP/TOOL.DLL"], "new tool");
    EXPECT_EQ(after["WINDOWS/SYSTEM/SHARED.DLL"], "system shared");
    EXPECT_EQ(after.count("WINDOWS/SHARED.DLL"), 0u);
}

}  // namespace
