/*
 * Checks how setup exceptions turn a cause into the two report texts, how toolkit exceptions are
 * converted into them, and how the one-line error information is put together. The texts go
 * through two shared static slots, ErrorTexts::shortText and ErrorTexts::longText, so the tests
 * seed or clear these before a call whose result depends on them. The class table built by
 * AllClasses drives both the walk over causes and the runtime class checks. Heap exceptions are
 * mostly held in Owned, which disposes of them through Delete().
 */
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "errors/setup_exceptions.h"
#include "resources/string_table.h"

namespace {

// Runs PrepareErrorTexts and returns both slots.
std::pair<std::string, std::string> TextsOf(CXException& e) {
    // Seeded with junk on purpose: a lookup fills a slot only when it is empty, so a
    // PrepareErrorTexts that did not drop the old texts first would hand back these strings and
    // fail the comparison.
    ErrorTexts::shortText = "stale short";
    ErrorTexts::longText = "stale long";
    e.PrepareErrorTexts();
    return {ErrorTexts::shortText, ErrorTexts::longText};
}

// Expected texts are loaded by id from the same string table, so a comparison with them tests
// which ids were picked, not the wording. An id without a string would come back empty on both
// sides and still compare equal.
std::pair<std::string, std::string> Texts(unsigned shortId, unsigned longId) {
    return {LoadResourceString(shortId), LoadResourceString(longId)};
}

// Lets unique_ptr free an exception through its own Delete() instead of a plain delete expression.
struct ExceptionPtrDeleter {
    void operator()(CException* e) const { e->Delete(); }
};
using Owned = std::unique_ptr<CXException, ExceptionPtrDeleter>;

// One class with how to build it for a cause and the ids its table gives, written out here
// independently of the tables so that a drifted row fails the walk.
struct ClassTexts {
    const char* className;
    std::function<CXException*(int)> make;
    // An empty map means that the cause makes no difference and otherCauses applies throughout.
    std::map<int, std::pair<unsigned, unsigned>> rows;  // cause -> short id, long id
    std::pair<unsigned, unsigned> otherCauses;          // what every other cause gets
};

// For classes built here without a cause argument: the cause is set after construction. That is
// early enough, since the texts are looked up when PrepareErrorTexts is called.
template <typename T>
CXException* WithCause(int cause) {
    CXException* e = new T;
    e->m_cause = cause;
    return e;
}

// The texts of the base class, which are also what CMultiFileException and CZLibException give for
// a cause without a row of its own.
const std::pair<unsigned, unsigned> kGeneric{24576, 24577};

// Some rows share a long text. File causes 6, 7, 9 and 14 have a short text of their own but the
// class's general long text 24581, and the four CZLibException rows all use 27659. When a row
// changes in the product tables, change it here by hand too.
std::vector<ClassTexts> AllClasses() {
    return {
        {"CXException", [](int c) { return new CXException(c); }, {}, kGeneric},
        {"CXMemoryException", WithCause<CXMemoryException>, {}, {24578, 24579}},
        {"CXFileException",
         [](int c) { return new CXFileException(CFileException(c)); },
         {{2, {24590, 24591}},
          {3, {24592, 24593}},
          {4, {24594, 24595}},
          {5, {24596, 24597}},
          {6, {24598, 24581}},
          {7, {24599, 24581}},
          {8, {24600, 24601}},
          {9, {24602, 24581}},
          {10, {24603, 24604}},
          {11, {24605, 24606}},
          {12, {24607, 24608}},
          {13, {24609, 24610}},
          {14, {24611, 24581}}},
         {24580, 24581}},
        {"CXArchiveException",
         [](int c) { return new CXArchiveException(CArchiveException(c)); },
         {},
         {24582, 24583}},
        {"CXResourceException", WithCause<CXResourceException>, {}, {24584, 24585}},
        {"CXUserException", WithCause<CXUserException>, {}, {24586, 24587}},
        {"CXNotSupportedException", WithCause<CXNotSupportedException>, {}, {24588, 24589}},
        {"CInstallProfileException",
         [](int c) { return new CInstallProfileException(c); },
         {},
         {10, 13}},
        {"CMultiFileException",
         [](int c) { return new CMultiFileException(c); },
         {{1, {27648, 27649}},
          {2, {27650, 27651}},
          {3, {27652, 27653}},
          {4, {27654, 27655}},
          {5, {27656, 27657}}},
         kGeneric},
        {"CZLibException",
         [](int c) { return new CZLibException(c); },
         {{1, {27658, 27659}}, {2, {27660, 27659}}, {3, {27661, 27659}}, {4, {27662, 27659}}},
         kGeneric},
    };
}

}  // namespace

// The range runs past both ends of the rows, so the fallback is tested as well. CXFileException
// has rows for 2 to 14: cause 6 expects 24598 and 24581, while -3 to 1 and 15 to 20 expect 24580
// and 24581.
TEST(ErrorTables, EveryClassAndCauseGetsItsTexts) {
    for (const ClassTexts& cls : AllClasses()) {
        for (int cause = -3; cause <= 20; ++cause) {
            Owned e(cls.make(cause));
            auto found = cls.rows.find(cause);
            auto ids = found != cls.rows.end() ? found->second : cls.otherCauses;
            auto texts = TextsOf(*e);
            EXPECT_EQ(texts, Texts(ids.first, ids.second)) << cls.className << " cause " << cause;
            // Catches an id that has no string, which the comparison above would let through as
            // empty against empty.
            EXPECT_FALSE(texts.first.empty()) << cls.className << " cause " << cause;
            EXPECT_FALSE(texts.second.empty()) << cls.className << " cause " << cause;
        }
    }
}

// Pins the wording itself, which the walk over ids cannot see. Cause 15 for a file and 6 for
// CMultiFileException lie one past the last row: the first falls back to its class's texts, the
// second to the generic ones.
TEST(ErrorTables, TextsReadAsTheUserSeesThem) {
    struct Case {
        CXException* e;
        const char* shortText;
        const char* longText;
    } cases[] = {
        {new CXFileException(CFileException(CFileException::fileNotFound)), "File not found.",
         "A file required for this operation was not found. This could be because the wrong "
         "location for the file was specified, or because the file has been deleted."},
        {new CXFileException(CFileException(CFileException::badSeek)), "Bad seek.",
         "An error occurred with one of the files used in this operation."},
        {new CXFileException(CFileException(CFileException::genericException)), "File Error.",
         "An error occurred with one of the files used in this operation."},
        {new CXFileException(CFileException(15)), "File Error.",
         "An error occurred with one of the files used in this operation."},
        {new CMultiFileException(CMultiFileException::unknownMethod), "Unknown compression method.",
         "The file this application is trying to extract was compressed with an unknown method. "
         "Possible causes:\r\n- the file was compressed with a different version of the "
         "software\r\n- the file is damaged\r\n- there is a diskette alignment or hardware "
         "problem"},
        {new CMultiFileException(6), "An unkown error occured.",
         "The requested operation cannot be completed because an error occurred. There is no "
         "more information available about this error. Please record the error information "
         "shown at the bottom of this message (click on More>>)."},
        {new CZLibException(CZLibException::dataError), "Archive file damaged (data error).",
         "The archive file this application is extracting appears damaged . Possible "
         "causes:\r\n\r\n- file is damaged on install diskettes\r\n- diskette drive alignment or "
         "hardware error"},
        {new CInstallProfileException(CInstallProfileException::unresolvedDestination),
         "Incomplete or missing profile.",
         "The profile that holds application install information is missing or damaged. "
         "Possible causes:\r\n\r\n- damaged diskette 1\r\n- possible diskette alignment or "
         "hardware problem\r\n- insufficient disk space"},
        {new CXArchiveException(CArchiveException(CArchiveException::badSchema)), "Archive Error",
         "An error occurred in saving or loading this application's data to or from disk."},
    };
    for (const Case& c : cases) {
        // Takes over the raw pointer from the table, so the exception is freed at the end of this
        // turn. The checks below are EXPECT, not ASSERT, so a mismatch does not end the loop and
        // leave later entries unfreed.
        Owned e(c.e);
        auto texts = TextsOf(*e);
        EXPECT_EQ(texts.first, c.shortText) << e->ClassName() << " cause " << e->m_cause;
        EXPECT_EQ(texts.second, c.longText) << e->ClassName() << " cause " << e->m_cause;
    }
}

TEST(ErrorTables, PreparingTwiceGivesTheSameTexts) {
    CXFileException file{CFileException(CFileException::diskFull)};
    CZLibException zlib(CZLibException::streamError);
    auto first = TextsOf(file);
    zlib.PrepareErrorTexts();  // other texts in between must not leak into the next report
    // Starts with both slots holding the zlib texts; the call must replace them, not just fill
    // gaps.
    file.PrepareErrorTexts();
    EXPECT_EQ(std::make_pair(ErrorTexts::shortText, ErrorTexts::longText), first);
    // Starts with the slots already holding this exception's own texts, the remaining case of a
    // repeated call.
    file.PrepareErrorTexts();
    EXPECT_EQ(std::make_pair(ErrorTexts::shortText, ErrorTexts::longText), first);
    EXPECT_EQ(first.first, "Disk full");
}

TEST(ErrorTables, LookupFillsOnlyEmptySlotsFromTheFirstMatchingRow) {
    CXException e(7);
    // For cause 7 the search passes the row for 3 and stops at the second row. Its long id of 0
    // gives no text, and the search does not go on to the -1 row to fill the gap, so the long slot
    // stays empty.
    const ErrorTextEntry table[] = {
        {3, 24590, 24591},   // another cause: skipped
        {7, 24602, 0},       // first match: short text only
        {-1, 24596, 24597},  // never reached
    };
    // Both slots must be empty here, because LookupErrorTexts leaves a filled slot alone.
    ErrorTexts::shortText.clear();
    ErrorTexts::longText.clear();
    e.LookupErrorTexts(table, 3);
    EXPECT_EQ(ErrorTexts::shortText, "Bad seek.");
    EXPECT_EQ(ErrorTexts::longText, "");

    // The generic table fills only what is still empty.
    e.LoadErrorTexts();
    EXPECT_EQ(ErrorTexts::shortText, "Bad seek.");
    EXPECT_EQ(ErrorTexts::longText, LoadResourceString(24577));

    // A missing resource leaves the slot empty; no matching row changes nothing.
    const ErrorTextEntry missing[] = {{-1, 64999, 0}};
    const ErrorTextEntry noMatch[] = {{8, 24590, 24591}};
    ErrorTexts::shortText.clear();
    // A non-empty marker, so that a lookup clearing or overwriting the long slot would show.
    ErrorTexts::longText = "kept";
    e.LookupErrorTexts(missing, 1);
    e.LookupErrorTexts(noMatch, 1);
    EXPECT_EQ(ErrorTexts::shortText, "");
    EXPECT_EQ(ErrorTexts::longText, "kept");
}

TEST(SetupExceptions, RuntimeClassesCarryTheirNamesAndBases) {
    for (const ClassTexts& cls : AllClasses()) {
        Owned e(cls.make(0));
        EXPECT_STREQ(e->ClassName(), cls.className);
        EXPECT_TRUE(e->IsKindOf(RuntimeClassOf<CXException>())) << cls.className;
        EXPECT_TRUE(e->IsKindOf(RuntimeClassOf<CException>())) << cls.className;
        // CXFileException is built from a CFileException but does not derive from it, so code that
        // tests for the toolkit's file class does not recognise the setup one.
        EXPECT_FALSE(e->IsKindOf(RuntimeClassOf<CFileException>())) << cls.className;
        EXPECT_TRUE(e->m_bAutoDelete) << cls.className;
        const CRuntimeClass* base = e->GetRuntimeClass()->baseClass;
        ASSERT_NE(base, nullptr);
        // The base is checked one step up: CXException sits directly on CException, and the other
        // classes directly on CXException.
        EXPECT_STREQ(base->className,
                     std::string(cls.className) == "CXException" ? "CException" : "CXException");
    }
    CMultiFileException multi(CMultiFileException::crcMismatch);
    EXPECT_FALSE(multi.IsKindOf(RuntimeClassOf<CZLibException>()));
    EXPECT_EQ(multi.m_cause, 5);
    CXMemoryException memory;
    EXPECT_EQ(memory.m_cause, 0);
}

TEST(SetupExceptions, ThrownByPointerAndCaughtAsToolkitException) {
    try {
        throw new CInstallProfileException(CInstallProfileException::noDestinations);
    } catch (CException* e) {
        // An ASSERT because the static_cast below is valid only if the object really is a setup
        // exception.
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CInstallProfileException>()));
        EXPECT_EQ(static_cast<CXException*>(e)->m_cause, 0);
        e->Delete();
    }
}

TEST(ToSetupException, EachToolkitKindBecomesItsSetupClass) {
    struct Case {
        CException* toolkit;
        const char* className;
        int cause;
        const char* shortText;
    } cases[] = {
        {new CMemoryException, "CXMemoryException", 0, "Not enough memory available."},
        {new CFileException(CFileException::accessDenied, 5, "C:\\A.DLL"), "CXFileException", 5,
         "Access denied."},
        {new CArchiveException(CArchiveException::endOfFile), "CXArchiveException", 3,
         "Archive Error"},
        {new CNotSupportedException, "CXNotSupportedException", 0,
         "This operation is not supported."},
        {new CResourceException, "CXResourceException", 0, "Resource Error."},
        {new CUserException, "CXUserException", 0, "Operation cancelled."},
        {new CException, "CXException", 1, "An unkown error occured."},
        // A setup exception is not one of the toolkit kinds.
        {new CZLibException(CZLibException::dataError), "CXException", 1,
         "An unkown error occured."},
    };
    for (const Case& c : cases) {
        // The result is a new object owned here, separate from the toolkit exception, which the
        // loop frees itself.
        Owned converted(ToSetupException(c.toolkit));
        ASSERT_NE(converted.get(), nullptr);
        EXPECT_STREQ(converted->ClassName(), c.className);
        EXPECT_EQ(converted->m_cause, c.cause) << c.className;
        EXPECT_TRUE(converted->m_bAutoDelete) << c.className;
        // File and archive exceptions keep their cause. A plain CException and a CZLibException
        // both end as CXException with cause 1, so the zlib text is not carried over.
        EXPECT_EQ(TextsOf(*converted).first, c.shortText);
        // If the same object came back, the Delete() below and the one in Owned would free it
        // twice.
        EXPECT_NE(static_cast<CException*>(converted.get()), c.toolkit);
        c.toolkit->Delete();  // the original stays the caller's and is still intact
    }
    // Null gives the same result as an unknown kind, a CXException with cause 1, so the caller
    // gets an object to report either way.
    Owned fromNull(ToSetupException(nullptr));
    EXPECT_STREQ(fromNull->ClassName(), "CXException");
    EXPECT_EQ(fromNull->m_cause, 1);
}

TEST(ToSetupException, OriginalIsLeftUntouched) {
    // Lives on the stack, so the conversion must not dispose of its argument.
    CFileException file(CFileException::sharingViolation, 32, "D:\\SHARED.DLL");
    Owned converted(ToSetupException(&file));
    EXPECT_EQ(file.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(file.m_lOsError, 32);
    EXPECT_EQ(file.m_strFileName, "D:\\SHARED.DLL");
    EXPECT_EQ(converted->m_cause, CFileException::sharingViolation);
}

TEST(ErrorInformation, MessageCauseAndClassName) {
    CXFileException notFound{CFileException(CFileException::fileNotFound)};
    // The layout is message number, dot, cause, then the class name in brackets: message 9 with
    // cause 2 gives 9.2.
    EXPECT_EQ(ErrorInformation(9, notFound), "9.2 (CXFileException)");
    CFileException toolkit(CFileException::accessDenied);
    Owned converted(ToSetupException(&toolkit));
    EXPECT_EQ(ErrorInformation(17, *converted), "17.5 (CXFileException)");
    CException unknown;
    Owned generic(ToSetupException(&unknown));
    EXPECT_EQ(ErrorInformation(9, *generic), "9.1 (CXException)");
    // The smallest int, written as a subtraction because 2147483648 does not fit an int. It checks
    // that the longest possible cause is printed in full with its sign.
    CInstallProfileException profile(-2147483647 - 1);
    EXPECT_EQ(ErrorInformation(-1, profile), "-1.-2147483648 (CInstallProfileException)");
    // The subject, when there is one, ends the line: a file's name, a destination.
    CFileException named(CFileException::badPath, -1, "NUL.TXT");
    // The file name has to survive the conversion: it is set on the toolkit exception and read
    // back from the converted one.
    Owned member(ToSetupException(&named));
    EXPECT_EQ(ErrorInformation(17, *member), "17.3 (CXFileException) NUL.TXT");
    CInstallProfileException destination(1, "destination 1: ..\\WINDOWS");
    EXPECT_EQ(ErrorInformation(9, destination),
              "9.1 (CInstallProfileException) destination 1: ..\\WINDOWS");
}
