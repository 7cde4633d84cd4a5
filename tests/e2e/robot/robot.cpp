// The robot: drives setup.exe as a person would, from a script of commands (see README.md in this
// folder). It starts the program, waits for each dialog by its caption (and a text it holds),
// reads texts, types into edits, clicks buttons (posted BM_CLICK, so it never blocks on the
// target, or sent, to know whether the program took the click), answers message boxes, and
// checks the exit code. It is also the notify probe: the
// word %TID% in a start command is its own thread id, and "notified" checks whether message 1338
// arrived. Exit code 0 when every command passed, 1 at the first failure, 2 for a bad call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "script.h"
#include "target_windows.h"

namespace {

const UINT kSetupEndedMessage = WM_USER + 314;

struct Failure {
    std::string reason;
};

class Robot {
  public:
    explicit Robot(std::string setupPath) : setupPath_(std::move(setupPath)) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue the notify message needs
    }
    ~Robot() {
        if (frozen_) ResumeThread(process_.hThread);
        if (started_) {
            if (!Exited()) TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    // Runs one command; answers the label the script goes on at, or "" for the next line.
    std::string Run(const std::vector<std::string>& words);
    void Finish();

  private:
    std::string Expand(const std::string& word) const;
    int Number(const std::string& word) const;
    void Need(const std::vector<std::string>& words, size_t count) const;
    HWND Current() const;
    HWND Control(int id) const;
    bool Exited();
    void CheckRunning();

    void Start(const std::vector<std::string>& words);
    // Takes a program that something else started as the robot's own, by a dialog it shows.
    void Attach(const std::vector<std::string>& words);
    // Starts a command line exactly as given (for example one the program registered).
    void Launch(const std::string& command);
    void WaitPage(const std::vector<std::string>& words);
    // Lets the program run only in short slices, its thread suspended between them, until the
    // dialog stands uncovered on the screen with its own pixels (they have changed since it first
    // stood there, and look painted); leaves the program suspended there (thaw resumes it). For
    // pages that are gone again before a wait would see them. With onScreen false it stops as soon
    // as the dialog exists and shows the text, whatever the screen shows: for a click that must
    // come while a short piece of work is still running.
    void Freeze(const std::vector<std::string>& words, bool onScreen);
    void Thaw();
    // Waits until the current dialog stands uncovered on the screen, looks painted and shows the
    // same pixels in two looks 200 ms apart (the screen has caught up with a page that waits).
    void WaitPainted();
    void CheckText(int id, const std::string& pattern);
    void WaitExit(const std::string& expected);
    // WaitExit, watching all the while that no dialog of the program that takes room on the
    // screen is shown (batch pages are moved to no size; a question or notice is not).
    void WaitExitUnattended(const std::string& expected);
    void CheckNotified(bool expected);
    void WriteBackdrop(const std::string& file);
    void WaitFile(const std::string& file, DWORD ms);
    void CheckPlacement(int id, bool inside);
    // Sends BM_CLICK and waits until the program has handled it: false when the dialog or the
    // control was destroyed first.
    bool Press(int id);

    std::string setupPath_;
    PROCESS_INFORMATION process_ = {};
    bool started_ = false;
    bool frozen_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
    HWND current_ = nullptr;
    DWORD timeout_ = 15000;
};

std::string Join(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from) text += ' ';
        text += words[i];
    }
    return text;
}

std::string Robot::Expand(const std::string& word) const {
    std::string out;
    size_t i = 0;
    while (i < word.size()) {
        size_t end = word[i] == '%' ? word.find('%', i + 1) : std::string::npos;
        if (end == std::string::npos) {
            out += word[i++];
            continue;
        }
        std::string name = word.substr(i + 1, end - i - 1);
        if (name == "TID") {
            out += std::to_string(GetCurrentThreadId());
        } else if (name == "SETUP") {
            out += setupPath_;
        } else {
            char value[1024];
            DWORD length = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
            if (length == 0 || length >= sizeof value) {
                out += word.substr(i, end - i + 1);  // not a variable: kept as written
            } else {
                out += value;
            }
        }
        i = end + 1;
    }
    return out;
}

int Robot::Number(const std::string& word) const {
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 0);
    if (end == word.c_str() || *end != '\0') throw Failure{"not a number: " + word};
    return static_cast<int>(value);
}

void Robot::Need(const std::vector<std::string>& words, size_t count) const {
    if (words.size() < count) throw Failure{"too few words for " + words[0]};
}

bool Robot::Exited() {
    if (!started_) return false;
    if (exitCode_ != STILL_ACTIVE) return true;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.hProcess, &exitCode_);
    return true;
}

void Robot::CheckRunning() {
    if (!started_) throw Failure{"no program started"};
    if (Exited()) throw Failure{"the program ended with code " + std::to_string(exitCode_)};
}

HWND Robot::Current() const {
    if (current_ == nullptr || !IsWindow(current_)) throw Failure{"no current dialog"};
    return current_;
}

HWND Robot::Control(int id) const {
    HWND control = FindChild(Current(), id, "");
    if (control == nullptr) throw Failure{"no control " + std::to_string(id)};
    return control;
}

void Robot::Start(const std::vector<std::string>& words) {
    std::string command = "\"" + setupPath_ + "\"";
    for (size_t i = 1; i < words.size(); ++i)
        command += " " + Expand(words[i]);
    Launch(command);
}

void Robot::Launch(const std::string& command) {
    if (started_) throw Failure{"a program is already started"};
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> buffer(command.begin(), command.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
        throw Failure{"cannot start " + command};
    }
    started_ = true;
    std::printf("robot: started %s\n", command.c_str());
}

void Robot::Attach(const std::vector<std::string>& words) {
    if (started_) throw Failure{"a program is already started"};
    std::string caption = Expand(words[1]);
    int id = words.size() >= 4 ? Number(words[2]) : 0;
    std::string pattern = words.size() >= 4 ? Expand(words[3]) : std::string();
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < timeout_; Sleep(20)) {
        HWND found = FindDialog(0, caption, id, pattern);
        if (found == nullptr) continue;
        DWORD processId = 0;
        DWORD threadId = GetWindowThreadProcessId(found, &processId);
        process_.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
        process_.hThread = OpenThread(THREAD_ALL_ACCESS, FALSE, threadId);
        if (process_.hProcess == nullptr || process_.hThread == nullptr)
            throw Failure{"cannot open the program that shows \"" + caption + "\""};
        process_.dwProcessId = processId;
        process_.dwThreadId = threadId;
        started_ = true;
        current_ = found;
        std::printf("robot: attached to the program that shows \"%s\"\n", caption.c_str());
        return;
    }
    throw Failure{"no program shows \"" + caption + "\""};
}

void Robot::WaitPage(const std::vector<std::string>& words) {
    std::string caption = Expand(words[1]);
    int id = words.size() >= 4 ? Number(words[2]) : 0;
    std::string pattern = words.size() >= 4 ? Expand(words[3]) : std::string();
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < timeout_; Sleep(20)) {
        CheckRunning();
        HWND found = FindDialog(process_.dwProcessId, caption, id, pattern);
        if (found != nullptr) {
            current_ = found;
            std::printf("robot: page \"%s\"\n", caption.c_str());
            return;
        }
    }
    throw Failure{"no dialog \"" + caption + "\"" + (id != 0 ? " with " + pattern : "")};
}

void Robot::Freeze(const std::vector<std::string>& words, bool onScreen) {
    if (frozen_) throw Failure{"the program is frozen already"};
    std::string caption = Expand(words[1]);
    int id = words.size() >= 4 ? Number(words[2]) : 0;
    std::string pattern = words.size() >= 4 ? Expand(words[3]) : std::string();
    // What the screen showed where the dialog is before it was there: under Wine a window's
    // pixels reach the screen some time after it is painted, so until they differ the screen may
    // still show the window that was there before. That is a copy of the screen taken while the
    // dialog did not exist yet (refreshed now and then); when the dialog is there from the first
    // look, what the screen showed at that look.
    ScreenCopy before;
    DWORD beforeTaken = 0;
    bool seenUncovered = false;
    unsigned long firstChecksum = 0;
    std::string seen = "no such dialog";
    int foundCount = 0, uncoveredCount = 0, paintedCount = 0;
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < timeout_;) {
        if (Exited())
            throw Failure{"the program ended with code " + std::to_string(exitCode_) +
                          " before the dialog was on the screen (last seen: " + seen + ")"};
        if (SuspendThread(process_.hThread) == static_cast<DWORD>(-1))
            throw Failure{"cannot suspend the program (last seen: " + seen + ")"};
        HWND found = FindDialog(process_.dwProcessId, caption, id, pattern, true);
        if (found != nullptr && !onScreen) {
            current_ = found;
            frozen_ = true;
            std::printf("robot: holding at \"%s\"\n", caption.c_str());
            return;
        }
        if (found != nullptr) {
            ++foundCount;
            ScreenLook look = LookAt(found);
            if (look.uncovered && !seenUncovered) {
                seenUncovered = true;
                firstChecksum = before.Taken() ? before.Checksum(look.area) : look.checksum;
            }
            if (look.uncovered && look.painted && look.checksum != firstChecksum) {
                current_ = found;
                frozen_ = true;
                std::printf("robot: frozen at \"%s\"\n", caption.c_str());
                return;
            }
            if (look.uncovered) ++uncoveredCount;
            if (look.uncovered && look.painted) ++paintedCount;
            seen = look.uncovered ? "the dialog's pixels had not reached the screen"
                                  : "the dialog was covered";
        } else {
            if (onScreen && (!before.Taken() || GetTickCount() - beforeTaken >= 250)) {
                before.Take();
                beforeTaken = GetTickCount();
            }
            HWND any = FindDialog(process_.dwProcessId, caption, 0, "", true);
            HWND child = any != nullptr && id != 0 ? FindChild(any, id, "", true) : nullptr;
            if (child != nullptr) seen = "the control read \"" + StoredText(child) + "\"";
        }
        ResumeThread(process_.hThread);
        // A hold waits for work that lasts a while, and a dialog found needs the program to run
        // before its pixels reach the screen (Wine puts them there when the program waits for
        // input, or when 50 ms have passed since it last did): slices of a millisecond then.
        // Until a freeze has found its dialog, no sleep: a yield would let the program run on
        // for a whole time slice of the system's scheduler, long enough for a page to come and go.
        if (!onScreen || found != nullptr) Sleep(1);
    }
    throw Failure{"no painted dialog \"" + caption + "\"" + (id != 0 ? " with " + pattern : "") +
                  " (last seen: " + seen + "; found it " + std::to_string(foundCount) +
                  " times, uncovered " + std::to_string(uncoveredCount) + ", painted " +
                  std::to_string(paintedCount) + ")"};
}

void Robot::WaitPainted() {
    unsigned long last = 0;
    bool lastGood = false;
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < timeout_; Sleep(200)) {
        CheckRunning();
        ScreenLook look = LookAt(Current());
        bool good = look.uncovered && look.painted;
        if (good && lastGood && look.checksum == last) return;
        lastGood = good;
        last = look.checksum;
    }
    throw Failure{"the dialog did not appear painted on the screen"};
}

void Robot::Thaw() {
    if (!frozen_) throw Failure{"the program is not frozen"};
    ResumeThread(process_.hThread);
    frozen_ = false;
}

void Robot::CheckText(int id, const std::string& pattern) {
    if (FindChild(Current(), id, pattern) != nullptr) return;
    HWND control = FindChild(Current(), id, "");
    throw Failure{"control " + std::to_string(id) + " reads \"" +
                  (control != nullptr ? WindowText(control) : std::string("(none)")) +
                  "\", wanted \"" + pattern + "\""};
}

void Robot::WaitExit(const std::string& expected) {
    if (!started_) throw Failure{"no program started"};
    if (WaitForSingleObject(process_.hProcess, timeout_) != WAIT_OBJECT_0) {
        throw Failure{"the program did not end"};
    }
    Exited();
    std::printf("robot: exit code %lu\n", static_cast<unsigned long>(exitCode_));
    bool ok = expected == "any" || (expected == "nonzero" && exitCode_ != 0) ||
              (expected != "nonzero" && expected != "any" &&
               exitCode_ == static_cast<DWORD>(Number(expected)));
    if (!ok) throw Failure{"exit code " + std::to_string(exitCode_) + ", wanted " + expected};
}

void Robot::WaitExitUnattended(const std::string& expected) {
    if (!started_) throw Failure{"no program started"};
    for (DWORD t0 = GetTickCount();; Sleep(10)) {
        HWND dialog = FindSizedDialog(process_.dwProcessId);
        if (dialog != nullptr) {
            std::string text = WindowText(dialog);
            HWND message = FindChild(dialog, -1, "");
            if (message != nullptr) text += ": " + WindowText(message);
            throw Failure{"a dialog waits: " + text};
        }
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) break;
        if (GetTickCount() - t0 >= timeout_) throw Failure{"the program did not end"};
    }
    WaitExit(expected);
}

void Robot::CheckNotified(bool expected) {
    MSG msg;
    bool received = false;
    for (int i = 0; i < 25 && !received; ++i) {
        received = PeekMessageA(&msg, nullptr, kSetupEndedMessage, kSetupEndedMessage, PM_REMOVE);
        if (!received && !expected && i >= 5) break;
        if (!received) Sleep(20);
    }
    std::printf("robot: message 1338 %s\n", received ? "arrived" : "did not arrive");
    if (received != expected) throw Failure{"notification mismatch"};
}

void Robot::WriteBackdrop(const std::string& file) {
    CheckRunning();
    HWND main = FindMainWindow(process_.dwProcessId);
    if (main == nullptr) throw Failure{"no main window"};
    RECT client;
    GetClientRect(main, &client);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    std::ofstream out(file);
    out << origin.x << ' ' << origin.y << ' ' << client.right << ' ' << client.bottom << '\n';
    if (!out) throw Failure{"cannot write " + file};
}

void Robot::WaitFile(const std::string& file, DWORD ms) {
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < ms; Sleep(50)) {
        if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    }
    throw Failure{"no file " + file};
}

void Robot::CheckPlacement(int id, bool inside) {
    RECT dialog;
    RECT control;
    GetWindowRect(Current(), &dialog);
    GetWindowRect(Control(id), &control);
    bool within = control.left >= dialog.left && control.top >= dialog.top &&
                  control.right <= dialog.right && control.bottom <= dialog.bottom;
    if (within != inside) {
        throw Failure{"control " + std::to_string(id) + (within ? " is" : " is not") +
                      " inside the dialog"};
    }
}

// A person can click a control only when it and every window it lies in are enabled: a modal
// dialog of the program disables the page under it.
bool Clickable(HWND control) {
    for (HWND window = control; window != nullptr && window != GetDesktopWindow();
         window = GetAncestor(window, GA_PARENT))
        if (!IsWindowEnabled(window)) return false;
    return true;
}

bool Robot::Press(int id) {
    if (current_ == nullptr || !IsWindow(current_)) return false;
    HWND control = FindChild(current_, id, "");
    if (control == nullptr) return false;
    // A message would still reach it, and the program would take a click no person can make.
    if (!Clickable(control))
        throw Failure{"control " + std::to_string(id) +
                      " cannot be clicked: a dialog of the program stands over its window"};
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_NORMAL, timeout_, &ignored) != 0)
        return true;
    if (!IsWindow(control)) return false;
    throw Failure{"control " + std::to_string(id) + " did not take the click"};
}

std::string Robot::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "start") {
        Start(words);
    } else if (command == "attach") {
        Need(words, 2);
        Attach(words);
    } else if (command == "launch") {
        Need(words, 2);
        Launch(Expand(words[1]));
    } else if (command == "page") {
        Need(words, 2);
        WaitPage(words);
    } else if (command == "freeze" || command == "hold") {
        Need(words, 2);
        Freeze(words, command == "freeze");
    } else if (command == "thaw") {
        Thaw();
    } else if (command == "painted") {
        WaitPainted();
    } else if (command == "text") {
        Need(words, 3);
        CheckText(Number(words[1]), Expand(words[2]));
    } else if (command == "print") {
        Need(words, 2);
        std::printf("robot: %s\n", WindowText(Control(Number(words[1]))).c_str());
    } else if (command == "type") {
        Need(words, 3);
        std::string text = Expand(words[2]);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(Control(Number(words[1])), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000,
                            &ignored);
    } else if (command == "select") {
        Need(words, 3);
        const int id = Number(words[1]);
        const std::string text = Expand(words[2]);
        HWND list = Control(id);
        DWORD_PTR index = static_cast<DWORD_PTR>(LB_ERR);
        SendMessageTimeoutA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000, &index);
        if (static_cast<LRESULT>(index) == LB_ERR) {
            DWORD_PTR count = 0;
            SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
            throw Failure{"list " + words[1] + " (" + std::to_string(count) +
                          " items) holds no item \"" + text + "\""};
        }
        // A selection made by a message is not notified; the user's click would be.
        PostMessageA(current_, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    } else if (command == "click") {
        Need(words, 2);
        PostMessageA(Control(Number(words[1])), BM_CLICK, 0, 0);
    } else if (command == "press") {
        Need(words, 2);
        if (Press(Number(words[1]))) {
            std::printf("robot: pressed %s\n", words[1].c_str());
        } else {
            if (words.size() < 3) throw Failure{"the dialog went away before the click"};
            std::printf("robot: the dialog went away before the click\n");
            return words[2];
        }
    } else if (command == "label") {
        Need(words, 2);
    } else if (command == "end") {
        return "\n";  // past the last line
    } else if (command == "close") {
        PostMessageA(Current(), WM_CLOSE, 0, 0);
    } else if (command == "gone") {
        HWND window = Current();
        for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < timeout_; Sleep(20)) {
            if (!IsWindow(window) || !IsWindowVisible(window)) return std::string();
        }
        throw Failure{"the dialog is still there"};
    } else if (command == "stays") {
        Need(words, 2);
        HWND window = Current();
        Sleep(static_cast<DWORD>(Number(words[1])));
        if (!IsWindow(window) || !IsWindowVisible(window)) throw Failure{"the dialog went away"};
    } else if (command == "absent") {
        Need(words, 5);
        std::string caption = Expand(words[1]);
        std::string pattern = Expand(words[3]);
        DWORD ms = static_cast<DWORD>(Number(words[4]));
        for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < ms; Sleep(20)) {
            if (FindDialog(process_.dwProcessId, caption, Number(words[2]), pattern) != nullptr) {
                throw Failure{"unexpected dialog \"" + caption + "\" with " + pattern};
            }
        }
    } else if (command == "enabled" || command == "disabled") {
        Need(words, 2);
        bool enabled = IsWindowEnabled(Control(Number(words[1]))) != FALSE;
        if (enabled != (command == "enabled"))
            throw Failure{"control " + words[1] + " is not " + command};
    } else if (command == "visible" || command == "hidden") {
        Need(words, 2);
        bool visible = IsWindowVisible(Control(Number(words[1]))) != FALSE;
        if (visible != (command == "visible"))
            throw Failure{"control " + words[1] + " is not " + command};
    } else if (command == "inside" || command == "outside") {
        Need(words, 2);
        CheckPlacement(Number(words[1]), command == "inside");
    } else if (command == "exit") {
        Need(words, 2);
        WaitExit(words[1]);
    } else if (command == "unattended") {
        Need(words, 2);
        WaitExitUnattended(words[1]);
    } else if (command == "notified") {
        Need(words, 2);
        CheckNotified(words[1] == "yes");
    } else if (command == "backdrop") {
        Need(words, 2);
        WriteBackdrop(Expand(words[1]));
    } else if (command == "signal") {
        Need(words, 2);
        std::ofstream(Expand(words[1])) << "1\n";
    } else if (command == "waitfile") {
        Need(words, 2);
        WaitFile(Expand(words[1]),
                 words.size() > 2 ? static_cast<DWORD>(Number(words[2])) : timeout_);
    } else if (command == "sleep") {
        Need(words, 2);
        Sleep(static_cast<DWORD>(Number(words[1])));
    } else if (command == "timeout") {
        Need(words, 2);
        timeout_ = static_cast<DWORD>(Number(words[1]));
    } else if (command == "echo") {
        std::printf("robot: %s\n", Expand(Join(words, 1)).c_str());
    } else if (command == "kill") {
        if (started_ && !Exited()) TerminateProcess(process_.hProcess, 99);
    } else {
        throw Failure{"unknown command " + command};
    }
    return std::string();
}

void Robot::Finish() {
    if (started_ && !Exited()) throw Failure{"the program is still running at the end"};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: robot SCRIPT [SETUP_EXE]\n");
        return 2;
    }
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ReadScript(argv[1], &lines, &error)) {
        std::fprintf(stderr, "robot: %s\n", error.c_str());
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Robot robot(argc == 3 ? argv[2] : "setup.exe");
    int lineNumber = 0;
    try {
        for (size_t i = 0; i < lines.size(); ++i) {
            lineNumber = lines[i].number;
            std::string label = robot.Run(lines[i].words);
            if (label.empty()) continue;
            size_t target = lines.size();
            for (size_t j = 0; j < lines.size(); ++j) {
                const std::vector<std::string>& words = lines[j].words;
                if (words.size() == 2 && words[0] == "label" && words[1] == label) target = j;
            }
            if (target == lines.size() && label != "\n") {
                std::fprintf(stderr, "robot: %s line %d: no label %s\n", argv[1], lineNumber,
                             label.c_str());
                return 2;
            }
            i = target;
        }
        lineNumber = 0;
        robot.Finish();
    } catch (const Failure& failure) {
        if (lineNumber != 0) {
            std::fprintf(stderr, "robot: %s line %d: %s\n", argv[1], lineNumber,
                         failure.reason.c_str());
        } else {
            std::fprintf(stderr, "robot: %s: %s\n", argv[1], failure.reason.c_str());
        }
        return 1;
    }
    std::printf("robot: passed\n");
    return 0;
}
