// InstallServices: what the copy engine asks of the platform when it puts a file in place. The
// setup implements it with version resources, the registry and the system's restart list; a
// journal of the run's changes wraps another implementation; tests implement it with fakes.
#pragma once

#include "paths/install_path.h"

class InstallServices {
  public:
    virtual ~InstallServices() = default;

    // Should the freshly expanded file replace the existing one?
    virtual bool ShouldReplace(const InstallPath& existing, const InstallPath& fresh) = 0;
    // One more use of a shared system file.
    virtual void AddSharedUse(const InstallPath& file) = 0;
    // Deletes the existing copy that the new file replaces; false when it is protected or in use.
    virtual bool RemoveReplacedFile(const InstallPath& existing) = 0;
    // Arranges for `fresh` to replace `existing` at the next system start; false when the system
    // refuses.
    virtual bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) = 0;
};
