/*
 * Sets up the disk folders, tables and engine for a copy test and reads back what the copy left.
 * The constructor maps destinations and makes the diskette folders; a test then fills the groups,
 * files and archives, and RunCopy builds an engine over those same tables and runs it. The source
 * folder, journal, user and services in use are read when the engine is made, so a test must
 * choose them before that. Outcomes are checked from the log and the folders on disk.
 */
#include "engine_fixture.h"

#include <algorithm>
#include <filesystem>

#include "errors/setup_exceptions.h"
#include "paths/disk_actions.h"
#include "profile/ini_file.h"
#include "profile/profile_section.h"

std::string FakeUser::Describe(CException* e) {
    std::string text = e->ClassName();
    // The two exception classes are cast separately to reach their own m_cause, so each cast must
    // follow its kind test. Any other class gives its name alone.
    if (e->IsKindOf(RuntimeClassOf<CXException>()))
        text += " " + std::to_string(static_cast<CXException*>(e)->m_cause);
    else if (e->IsKindOf(RuntimeClassOf<CFileException>()))
        text += " " + std::to_string(static_cast<CFileException*>(e)->m_cause);
    return text;
}

EngineTest::EngineTest() {
    destinations.SetPath(DestinationMap::kWindowsId, dir / "WINDOWS\\");
    destinations.SetPath(DestinationMap::kSystemId, dir / "WINDOWS\\SYSTEM\\");
    destinations.SetPath(0, dir / "APP\\");
    destinations.SetPath(1, dir / "APP\\DATA\\");
    // APP and APP\DATA are only mapped, not created: a test that finds them on disk owes that to
    // the copy.
    disk::MakeDirectory(InstallPath(dir / "WINDOWS\\SYSTEM\\"), true);
    for (int number = 1; number <= 3; ++number)
        disk::MakeDirectory(InstallPath(DiskFolder(number)), true);
    sourceFolder = DiskFolder(1);
}

CopyResult::End EngineTest::RunCopy() {
    MakeEngine();
    result = engine->Run(files);
    return result.end;
}

void EngineTest::MakeEngine() {
    CopyTables tables;
    tables.destinations = &destinations;
    tables.targets = &targets;
    tables.sourceFolder = sourceFolder;
    tables.logPath = dir / "WINDOWS\\mvktd.log";
    tables.runLog = &runLog;
    tables.journal = journal;
    std::unique_ptr<JournaledServices> journaled;
    if (journal != nullptr)
        journaled = std::make_unique<JournaledServices>(*servicesInUse, *journal);
    // The engine works through a reference to these services, so the wrapper is kept in a member
    // to outlive this call.
    journaled_ = std::move(journaled);
    engine =
        std::make_unique<CopyEngine>(*userInUse, journaled_ ? *journaled_ : *servicesInUse, tables);
}

std::string EngineTest::StartOver(bool confirm) {
    std::string app = confirm ? "YES\\" : "NO\\";
    destinations.SetPath(0, dir / app);
    // Assigned in place, so userInUse still points at it; callbacks and recorded calls are cleared
    // too. Groups, targets and the run log carry over.
    user = FakeUser();
    user.confirmExit = confirm;
    files = SourceFileList();
    return app;
}

// The zero is fixed text, so the form holds for one digit: 1 gives SET\DISK01\. The constructor
// creates folders 1 to 3.
std::string EngineTest::DiskFolder(int number) const {
    return dir / ("SET\\DISK0" + std::to_string(number) + "\\");
}

FileGroup& EngineTest::AddGroup(const std::string& name, bool selected) {
    auto group = std::make_unique<FileGroup>();
    group->name = name;
    group->selected = selected ? 1 : 0;
    return groups.Add(std::move(group));
}

void EngineTest::AddSourceFile(const std::string& name, std::int32_t kind, std::int32_t size,
                               std::int32_t diskette, bool continues, std::int32_t destination,
                               const FileGroup& group, std::int32_t memberCount) {
    files.Insert(std::make_unique<SourceFile>(name, kind, size, memberCount, diskette, continues,
                                              destination, "", &group));
}

void EngineTest::WriteArchive(const std::string& name, const std::vector<TestMember>& members,
                              int firstDisk, const std::vector<std::size_t>& cuts) {
    std::string stream = MemberStream(members);
    std::vector<std::size_t> bounds = cuts;
    // The stream's end closes the last part, so without cuts one part holds everything. Cuts must
    // ascend: 100 bytes cut at 40 give bytes 0-39 and 40-99.
    bounds.push_back(stream.size());
    std::string part = name;
    std::size_t from = 0;
    int disk = firstDisk;
    for (std::size_t to : bounds) {
        std::string folder = DiskFolder(disk++).substr(dir.Path().size());
        // The length 8 is explicit because the literal holds zero bytes and would otherwise end
        // after four characters. Every part gets this prefix, which the cut offsets don't count.
        dir.WriteFile(folder + part,
                      std::string("mflh\0\0\0\0", 8) + stream.substr(from, to - from));
        from = to;
        // The next part's name differs in its last character: X.AR1 is followed by X.AR2.
        part.back() = static_cast<char>(part.back() + 1);
    }
}

std::string EngineTest::LogRecord(const std::string& group, const std::string& file) const {
    std::string log = dir / "WINDOWS\\mvktd.log";
    return ReadIniString(DefaultIniFile(), log.c_str(), group.c_str(), file.c_str(), "", 256);
}

std::size_t EngineTest::LogKeys(const std::string& section) const {
    return ReadSectionRecords(dir / "WINDOWS\\mvktd.log", section,
                              [](const std::string&, const std::string&) {});
}

std::vector<std::string> EngineTest::FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    // With an error code, a missing folder yields an empty list instead of an exception.
    std::error_code ignored;
    std::string host = os::ToHostPath((dir / folder).c_str());
    for (const auto& entry : std::filesystem::directory_iterator(host, ignored))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TestMember Member(const std::string& name, const std::string& content, std::int16_t destination,
                  bool deflate) {
    TestMember member = deflate ? ZlibMember(name, content) : StoredMember(name, content);
    member.header.destinationId = destination;
    return member;
}
