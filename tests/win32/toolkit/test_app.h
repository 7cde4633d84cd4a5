// The application object of the toolkit tests: records what reaches ProcessWndProcException.
#pragma once

#include <string>
#include <vector>

#include "toolkit/exceptions.h"
#include "toolkit/win32/win_app.h"

class RecordingApp : public CWinApp {
  public:
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
        reported.push_back(e->GetRuntimeClass()->className);
        messages.push_back(msg != nullptr ? msg->message : 0);
        return result;
    }
    std::vector<std::string> reported;
    std::vector<UINT> messages;
    LRESULT result = 0;
};

RecordingApp& TestApp();
