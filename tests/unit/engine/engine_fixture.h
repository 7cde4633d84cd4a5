// The setting of the copy engine tests: a temporary drive with a Windows and a System folder, the
// product folder, diskette folders, the uninstall log, and a CopyEnvironment whose answers the
// tests choose and whose calls they inspect.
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
#include "engine/copy_environment.h"
#include "engine/find_source_file.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "test_support/recording_log.h"
#include "test_support/temp_dir.h"

class FakeEnvironment : public CopyEnvironment, public DisketteSource {
  public:
    // CopyEnvironment
    InstallPath GetSourcePath() const override { return sourcePath; }
    bool FindSourceFile(const std::string& name, int disketteNumber) override {
        found.push_back(name);
        return ::FindSourceFile(*this, name, disketteNumber);
    }
    bool IsAborted() const override { return aborted; }
    void SetAborted() override { aborted = true; }
    void PumpMessages() override {
        if (onPump) onPump();
    }
    bool TakeCancelRequest() override {
        bool requested = cancelRequested;
        cancelRequested = false;
        return requested;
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
    bool IsNewer(const InstallPath& existing, const InstallPath& fresh) override {
        compared.push_back(existing.Text());
        freshExistedWhenCompared = fresh.Exists();
        return freshIsNewer;
    }
    void AddSharedUse(const InstallPath& file) override { sharedUses.push_back(file.Text()); }
    bool RemoveReplacedFile(const InstallPath& existing) override {
        return removeSucceeds && existing.Remove();
    }
    bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) override {
        restartReplacements.push_back(fresh.GetFileName() + ">" + existing.Text());
        return restartSucceeds;
    }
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

    // DisketteSource
    void SetSourceDirectory(const std::string& directory) override {
        sourcePath.SetDirectory(directory);
    }
    bool PromptForDiskette(const InstallPath& wanted, int disketteNumber) override {
        prompts.push_back(disketteNumber);
        if (onPrompt && !onPrompt(disketteNumber)) return false;
        return wanted.Exists();
    }

    InstallPath sourcePath;
    bool aborted = false;
    bool continueAfterError = true;
    bool confirmExit = true;
    bool cancelRequested = false;  // the Cancel button, answered by the engine
    bool freshIsNewer = true;
    bool freshExistedWhenCompared = false;
    bool removeSucceeds = true;
    bool restartSucceeds = true;
    int confirmations = 0;
    std::function<void()> onPump;
    std::function<void()> onProgress;
    std::function<void(const std::string&)> onSourceFile;
    // Swaps the diskette; false refuses it.
    std::function<bool(int)> onPrompt;

    std::vector<std::string> found;
    std::vector<std::string> asked;
    std::vector<CopyFailure> failures;  // where each failure asked about lies
    std::vector<std::string> compared;
    std::vector<std::string> sharedUses;
    std::vector<std::string> restartReplacements;
    std::vector<std::string> shownFiles;
    std::vector<int> prompts;
    std::vector<int> percents;
    std::uint32_t lastPosition = 0;
    std::string lastDestination;

  private:
    // Class name and cause; the engine deletes the exception after asking.
    static std::string Describe(CException* e);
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
    CopyEngine::Outcome RunCopy();
    // A fresh engine over the same tables and environment.
    void MakeEngine();
    // Starts over for one answer to the exit question: a fresh environment that answers
    // `confirm`, a fresh engine and list, and destination 0 in a folder of its own ("YES\" or
    // "NO\"), which it returns.
    std::string StartOver(bool confirm);

    // The log record of a file in a group's section, or "" when there is none.
    std::string LogRecord(const std::string& group, const std::string& file) const;
    // The number of keys in a section of the log.
    std::size_t LogKeys(const std::string& section) const;
    // Names in a folder of the temporary drive (sorted).
    std::vector<std::string> FilesIn(const std::string& folder) const;
    std::string DiskFolder(int number) const;

    TempDir dir;
    FakeEnvironment environment;
    RecordingLog runLog;  // what the engine tells the run log
    DestinationMap destinations;
    FileGroupMap groups;
    TargetMap targets;
    SourceFileList files;
    std::unique_ptr<CopyEngine> engine;
};

// A member for destination `destination` with the given bytes, stored or deflated.
TestMember Member(const std::string& name, const std::string& content, std::int16_t destination,
                  bool deflate = false);
