// The setting of the copy engine tests: a temporary drive with a Windows and a System folder, the
// product folder, diskette folders, the uninstall log, and fakes of the user and of the install
// services whose answers the tests choose and whose calls they inspect. A test that needs only one
// of them leaves the other out: no user (CopyUser::Nobody) or services that must not be called.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "engine/copy_engine.h"
#include "engine/copy_user.h"
#include "engine/install_journal.h"
#include "engine/install_services.h"
#include "engine/journaled_services.h"
#include "engine/find_source_file.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "test_support/recording_log.h"
#include "test_support/temp_dir.h"

// The person at the screen, as the tests play it: answers they choose, calls they inspect.
class FakeUser : public CopyUser {
  public:
    void ShowSourceFile(const std::string& name) override {
        shownFiles.push_back(name);
        if (onSourceFile) onSourceFile(name);
    }
    void ShowProgress(std::uint32_t position, const InstallPath& destination,
                      int percent) override {
        lastPosition = position;
        lastDestination = destination.Text();
        percents.push_back(percent);
        if (onProgress) onProgress();
    }
    DisketteAnswer PromptForDiskette(const InstallPath& wanted, int disketteNumber) override {
        prompts.push_back(disketteNumber);
        if (onPrompt && !onPrompt(disketteNumber)) return DisketteAnswer::refused;
        return disk::Exists(wanted) ? DisketteAnswer::inserted : DisketteAnswer::refused;
    }
    bool AskContinue(CException* e, const std::string& fileName, CopyFailure failure) override {
        asked.push_back(fileName + ": " + Describe(e));
        failures.push_back(failure);
        return continueAfterError;
    }
    bool ConfirmExit() override {
        ++confirmations;
        return confirmExit;
    }
    bool GoOn() override {
        if (onPump) onPump();
        bool requested = cancelRequested;
        cancelRequested = false;
        return !requested;
    }

    bool continueAfterError = true;
    bool confirmExit = true;
    bool cancelRequested = false;  // the Cancel button, answered by the engine
    int confirmations = 0;
    std::function<void()> onPump;
    std::function<void()> onProgress;
    std::function<void(const std::string&)> onSourceFile;
    // Swaps the diskette; false refuses it.
    std::function<bool(int)> onPrompt;

    std::vector<std::string> asked;
    std::vector<CopyFailure> failures;  // where each failure asked about lies
    std::vector<std::string> shownFiles;
    std::vector<int> prompts;
    std::vector<int> percents;
    std::uint32_t lastPosition = 0;
    std::string lastDestination;

  private:
    // Class name and cause; the engine deletes the exception after asking.
    static std::string Describe(CException* e);
};

// The platform's install services with answers the tests choose.
class FakeServices : public InstallServices {
  public:
    bool ShouldReplace(const InstallPath& existing, const InstallPath& fresh) override {
        compared.push_back(existing.Text());
        freshExistedWhenCompared = disk::Exists(fresh);
        freshCompared = fresh.Text();
        return replaceExisting;
    }
    void AddSharedUse(const InstallPath& file) override { sharedUses.push_back(file.Text()); }
    bool RemoveReplacedFile(const InstallPath& existing) override {
        return removeSucceeds && disk::Remove(existing);
    }
    bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) override {
        restartReplacements.push_back(fresh.GetFileName() + ">" + existing.Text());
        return restartSucceeds;
    }

    bool replaceExisting = true;
    bool freshExistedWhenCompared = false;
    std::string freshCompared;  // the new file's path at the last comparison
    bool removeSucceeds = true;
    bool restartSucceeds = true;
    std::vector<std::string> compared;
    std::vector<std::string> sharedUses;
    std::vector<std::string> restartReplacements;
};

// Services for copies that never meet an existing file nor a shared one: any call is a failure.
class UnusedServices : public InstallServices {
  public:
    bool ShouldReplace(const InstallPath& existing, const InstallPath&) override {
        ADD_FAILURE() << "ShouldReplace " << existing.Text();
        return false;
    }
    void AddSharedUse(const InstallPath& file) override {
        ADD_FAILURE() << "AddSharedUse " << file.Text();
    }
    bool RemoveReplacedFile(const InstallPath& existing) override {
        ADD_FAILURE() << "RemoveReplacedFile " << existing.Text();
        return false;
    }
    bool ReplaceAtRestart(const InstallPath&, const InstallPath& existing) override {
        ADD_FAILURE() << "ReplaceAtRestart " << existing.Text();
        return false;
    }
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest();

    // A group selected unless told otherwise.
    FileGroup& AddGroup(const std::string& name, bool selected = true);
    // A source-file record as the profile gives it.
    void AddSourceFile(const std::string& name, std::int32_t kind, std::int32_t size,
                       std::int32_t diskette, bool continues, std::int32_t destination,
                       const FileGroup& group, std::int32_t memberCount = 1);
    // An archive of the members in folder `folder`, cut at the given stream offsets into parts
    // that go into the folders of consecutive diskettes (DISK01, DISK02, ...) from `firstDisk`.
    void WriteArchive(const std::string& name, const std::vector<TestMember>& members,
                      int firstDisk = 1, const std::vector<std::size_t>& cuts = {});
    // Runs a fresh engine over the tables with the user and services in use; keeps its result.
    CopyResult::End RunCopy();
    // A fresh engine over the tables with the user and services in use, as RunCopy makes it.
    void MakeEngine();
    // The copy runs with nobody at the screen: a test that needs no prompts and no questions.
    void WithoutUser() { userInUse = &CopyUser::Nobody(); }
    // The copy must not need the install services.
    void WithoutServices() { servicesInUse = &unusedServices; }
    // Starts over for one answer to the exit question: a fresh user that answers `confirm`, a
    // fresh list, and destination 0 in a folder of its own ("YES\" or "NO\"), which it returns.
    std::string StartOver(bool confirm);

    // The log record of a file in a group's section, or "" when there is none.
    std::string LogRecord(const std::string& group, const std::string& file) const;
    // The number of keys in a section of the log.
    std::size_t LogKeys(const std::string& section) const;
    // Names in a folder of the temporary drive (sorted).
    std::vector<std::string> FilesIn(const std::string& folder) const;
    std::string DiskFolder(int number) const;

    TempDir dir;
    FakeUser user;
    FakeServices services;
    UnusedServices unusedServices;
    CopyUser* userInUse = &user;
    InstallServices* servicesInUse = &services;
    InstallPath sourceFolder;  // where the copy looks for source files first
    // With a journal the copy writes its changes into it, through journaled services.
    JournalWriter* journal = nullptr;
    CopyResult result;    // of the last RunCopy
    RecordingLog runLog;  // what the engine tells the run log
    DestinationMap destinations;
    FileGroupMap groups;
    TargetMap targets;
    SourceFileList files;
    std::unique_ptr<CopyEngine> engine;

  private:
    std::unique_ptr<JournaledServices> journaled_;
};

// A member for destination `destination` with the given bytes, stored or deflated.
TestMember Member(const std::string& name, const std::string& content, std::int16_t destination,
                  bool deflate = false);
