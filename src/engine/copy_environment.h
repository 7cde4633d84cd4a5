// CopyEnvironment: what the copy engine asks of the platform and of the user. The copy page
// implements it with windows, the registry and the diskette prompt; tests implement it with fakes.
#pragma once

#include <cstdint>
#include <string>

#include "paths/install_path.h"

class CException;

// Where the failure of a source file lies: its media (a damaged archive, a source that cannot be
// read), the destination (a file or folder that cannot be written: disk full, access denied), or
// elsewhere (memory).
enum class CopyFailure { media, destination, other };

// True for the exceptions that damaged or unreadable media raise: the archive format's, the
// codecs', and file errors.
bool IsMediaFailure(const CException* e);

class CopyEnvironment {
  public:
    virtual ~CopyEnvironment() = default;

    // The source directory, where source files are looked for.
    virtual InstallPath GetSourcePath() const = 0;
    // Makes `name` of diskette `disketteNumber` reachable in the source directory (which this may
    // move to a sibling directory); false when the user refused the diskette.
    virtual bool FindSourceFile(const std::string& name, int disketteNumber) = 0;

    // The run's aborted flag: once set, no further block is read, no diskette asked for and no
    // further source file or member started.
    virtual bool IsAborted() const = 0;
    virtual void SetAborted() = 0;
    // Lets pending window messages run.
    virtual void PumpMessages() = 0;
    // True when Cancel was pressed since the last call (or before the copy began); clears it.
    virtual bool TakeCancelRequest() = 0;
    // "Cannot install files from '%s':" with the exception's texts; true to go on (the rest of
    // the file is not installed), false to stop the run.
    virtual bool AskContinue(CException* e, const std::string& fileName, CopyFailure failure) = 0;
    // The user asked to cancel: true when the setup is to be left.
    virtual bool ConfirmExit() = 0;

    // Should the freshly expanded file replace the existing one?
    virtual bool IsNewer(const InstallPath& existing, const InstallPath& fresh) = 0;
    // One more use of a shared system file.
    virtual void AddSharedUse(const InstallPath& file) = 0;
    // Deletes the existing copy that the new file replaces; false when it is protected or in use.
    virtual bool RemoveReplacedFile(const InstallPath& existing) = 0;
    // Arranges for `fresh` to replace `existing` at the next system start; false when the system
    // refuses.
    virtual bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) = 0;

    // The source file now being installed.
    virtual void ShowSourceFile(const std::string& name) = 0;
    // Gauge position (bytes of the whole copy) and the file being written with its percentage.
    virtual void ShowProgress(std::uint32_t position, const InstallPath& destination,
                              int percent) = 0;
};
