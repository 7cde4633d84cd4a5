// Page 1537: stops an install on a computer that does not meet the product's requirements. It is
// shown only when a requirement is unmet; Continue then ends the run on page 116, or goes on with
// the install when the setup was started with option I. This product tests no requirement, so
// the page declines to be shown.
#pragma once

#include <string>

#include "app/win32/install_page.h"

class ConditionsPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    ConditionsPage(SetupRun& run, int nextId);

    // True when every requirement is met (always here). An override that tests requirements
    // fills unmetRequirements and answers false.
    virtual bool ConditionsMet();
    // Shown only when a requirement is unmet.
    bool ShouldShow() override;

    // The unmet requirements, shown in static 1029.
    std::string unmetRequirements;

  protected:
    // The base's; without option I the page then leads to page 116.
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
};
