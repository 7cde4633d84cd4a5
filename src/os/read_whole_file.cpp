#include "os/os.h"

namespace os {

bool ReadWholeFile(const char* path, std::string* text) {
    ErrorCode error = 0;
    FileHandle file = OpenFile(path, OpenMode::ReadShared, &error);
    if (file == kNoFile) return false;
    char block[16384];
    bool ok = true;
    for (;;) {
        long got = ReadFile(file, block, sizeof block, &error);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        text->append(block, static_cast<std::size_t>(got));
    }
    CloseFile(file, &error);
    return ok;
}

}  // namespace os
