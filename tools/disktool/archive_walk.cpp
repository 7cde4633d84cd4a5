/*
 * Opens one archive, hands its members in turn to a caller's callback, and turns raw member fields
 * into text for output. WalkArchive owns the reader and the entry, lends both to the callback, and
 * folds its results and any exception into an exit code. The digest it passes to the reader can
 * come from RecordedHeaderDigest, which looks the archive up in the set's profile. The format
 * helpers keep no state.
 */
#include "disktool/archive_walk.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "disktool/ascii_case.h"
#include "disktool/error_text.h"
#include "disktool/profile_tables.h"
#include "disktool/set_check.h"
#include "disktool/progress.h"

int WalkArchive(const char* command, const std::string& archivePath,
                const std::function<bool(DisketteSetReader&, ArchiveEntry&)>& visit,
                const std::string& headerDigest) {
    DisketteSetReader reader;
    reader.ExpectHeaderDigest(headerDigest);
    ArchiveEntry entry;
    bool allGood = true;
    ProgressBar progress(ArchivePartBytes(archivePath));
    reader.onBlock = [&](std::int32_t done) { progress.Show(static_cast<std::uint32_t>(done)); };
    bool inMember = false;  // a failure names the member only while it is being read
    try {
        reader.OpenArchive(AbsoluteHostPath(archivePath).c_str());
        for (;;) {
            try {
                if (!reader.ReadNextEntry(entry)) break;
            } catch (CFileException* e) {
                // Any other cause goes on to the outer handler. As inMember is still false there,
                // the message does not name the member read before.
                if (e->m_cause != CFileException::endOfFile) throw;
                // Without the profile's counts the reader refuses only a part that ends inside
                // a header.
                PrintLine(stderr,
                          "disktool %s: %s: %u bytes after the last member are not a whole "
                          "member header: the archive is cut short\n",
                          command, PrintableName(HostSeparators(e->m_strFileName)).c_str(),
                          reader.ShortHeaderBytes());
                // The message above reads the file name out of the exception, so the exception is
                // freed after printing.
                e->Delete();
                return 1;
            }
            inMember = true;
            // The call to visit stands left of the && so that it still runs after an earlier
            // member has failed; the other way round, later members would be skipped.
            allGood = visit(reader, entry) && allGood;
            inMember = false;
        }
        progress.Finish();
    } catch (CException* e) {
        std::string member = inMember ? PrintableName(entry.Header().Name()) : std::string();
        PrintLine(stderr, "disktool %s: %s%s%s\n", command, member.c_str(),
                  member.empty() ? "" : ": ", DescribeAndDelete(e).c_str());
        return 1;
    }
    return allGood ? 0 : 1;
}

std::string RecordedHeaderDigest(const std::string& archivePath) {
    namespace fs = std::filesystem;
    fs::path archive = AbsoluteHostPath(archivePath);
    SetFolders folders;
    std::string error;
    if (!folders.Find(archive.parent_path(), "SETUP.ini", &error) &&
        !folders.Find(archive.parent_path().parent_path(), "SETUP.ini", &error))
        return std::string();
    ProfileTables tables;
    try {
        tables.Load(ProfilePathFor(folders.Profile().string()));
    } catch (CException* e) {
        // A profile that cannot be loaded counts as no profile: the result is empty and the
        // exception ends here.
        e->Delete();
        return std::string();
    }
    std::string name = AsciiUpper(archive.filename().string());
    for (const auto& file : tables.sourceFiles)
        if (file->kind == SourceFile::kArchive && AsciiUpper(file->name) == name) return file->text;
    return std::string();
}

std::string FormatTime(std::int32_t seconds) {
    std::time_t t = seconds;
    const std::tm* parts = std::gmtime(&t);
    // gmtime gives null for a time it cannot express, and strftime must not see that.
    if (!parts) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", parts);
    return text;
}

std::string FormatAttributes(unsigned attributes) {
    // Each letter has a fixed column, so 0x21 gives "R--A".
    std::string text = "----";
    if (attributes & 0x01) text[0] = 'R';
    if (attributes & 0x02) text[1] = 'H';
    if (attributes & 0x04) text[2] = 'S';
    if (attributes & 0x20) text[3] = 'A';
    return text;
}

const char* MethodName(unsigned method) {
    switch (method) {
        case 2:
            return "stored";
        case 3:
            return "lzh";
        case 4:
            return "zlib";
        default:
            return "unknown";
    }
}
