/* The reference of the verify benchmark: reads every file below a folder once, in 64 KiB blocks,
   and computes its CRC-32, as a plain checksum tool would. Prints the files and bytes read and
   exits 0, or 1 when a file cannot be read. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static unsigned long table[256];
static unsigned char block[65536];
static unsigned long files, failures;
static unsigned long long bytes;

static void MakeTable(void) {
    for (unsigned long n = 0; n < 256; ++n) {
        unsigned long c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
}

static void CheckFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        ++failures;
        return;
    }
    unsigned long crc = 0xFFFFFFFFUL;
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, NULL) && got > 0) {
        for (DWORD i = 0; i < got; ++i)
            crc = table[(crc ^ block[i]) & 0xFF] ^ (crc >> 8);
        bytes += got;
    }
    CloseHandle(file);
    ++files;
    (void)crc;
}

static void Walk(const char* folder) {
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s\\*", folder) >= (int)sizeof pattern) return;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0) continue;
        char path[MAX_PATH];
        if (snprintf(path, sizeof path, "%s\\%s", folder, entry.cFileName) >= (int)sizeof path)
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Walk(path);
        else
            CheckFile(path);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: crcpass FOLDER\n");
        return 2;
    }
    MakeTable();
    Walk(argv[1]);
    printf("%lu files, %llu bytes\n", files, bytes);
    return failures == 0 ? 0 : 1;
}
