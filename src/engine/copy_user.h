// CopyUser: what the copy engine shows the person at the screen and asks of them. The copy page
// implements it with its window and dialogs; a run nobody watches uses CopyUser::Nobody().
#pragma once

#include <cstdint>
#include <string>

#include "engine/copy_result.h"
#include "paths/install_path.h"

class CException;

// The answer to a diskette prompt.
enum class DisketteAnswer {
    inserted,  // the wanted file is there now
    refused,   // the user declined
    nobody,    // nobody is there to insert it (a quiet run)
};

class CopyUser {
  public:
    virtual ~CopyUser() = default;

    // The source file now being installed.
    virtual void ShowSourceFile(const std::string& name) = 0;
    // Gauge position (bytes of the whole copy) and the file being written with its percentage.
    virtual void ShowProgress(std::uint32_t position, const InstallPath& destination,
                              int percent) = 0;
    // Asks for the diskette that holds `wanted`, found neither in the source folder nor in its
    // numbered sibling.
    virtual DisketteAnswer PromptForDiskette(const InstallPath& wanted, int disketteNumber) = 0;
    // "Cannot install files from '%s':" with the exception's texts; true to go on (the rest of
    // the file is not installed), false to stop the copy.
    virtual bool AskContinue(CException* e, const std::string& fileName, CopyFailure failure) = 0;
    // The user asked to cancel: true when the setup is to be left.
    virtual bool ConfirmExit() = 0;
    // Called between blocks and members: lets pending messages run. False when Cancel was
    // pressed since the last call (or before the copy began); the engine then asks ConfirmExit.
    virtual bool GoOn() = 0;

    // The user of a run nobody watches: shows nothing, never cancels, has nobody to insert a
    // diskette, and answers a failure as Cancel would.
    static CopyUser& Nobody();
};
