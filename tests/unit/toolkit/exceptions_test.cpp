/*
 * Checks the class tests along the exception hierarchy, the ownership rule behind Delete, and the
 * translation of platform error numbers into file causes. Toolkit exceptions travel as pointers,
 * so the code that catches one ends its life with Delete.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "toolkit/exceptions.h"

TEST(RuntimeClass, KindOfSeesBaseClassesButNotSiblings) {
    CFileException file(CFileException::fileNotFound);
    EXPECT_TRUE(file.IsKindOf(RuntimeClassOf<CFileException>()));
    EXPECT_TRUE(file.IsKindOf(RuntimeClassOf<CException>()));
    EXPECT_TRUE(file.IsKindOf(RuntimeClassOf<CObject>()));
    EXPECT_FALSE(file.IsKindOf(RuntimeClassOf<CArchiveException>()));
    EXPECT_STREQ(file.ClassName(), "CFileException");
    // Through a base pointer the object still reports the class it was created as.
    CException* base = new CUserException;
    EXPECT_STREQ(base->ClassName(), "CUserException");
    base->Delete();
}

TEST(Exceptions, DeleteHonoursTheAutoDeleteFlag) {
    CMemoryException onStack;
    // The flag has to be cleared before Delete, which otherwise frees the object.
    onStack.m_bAutoDelete = false;
    onStack.Delete();  // must not free a stack object (ASan would report it)
    try {
        CFileException::Throw(CFileException::diskFull, "X:\\A.TXT");
    } catch (CException* e) {
        // Checked first because the static_cast below does no checking of its own.
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CFileException>()));
        auto* file = static_cast<CFileException*>(e);
        EXPECT_EQ(file->m_cause, CFileException::diskFull);
        EXPECT_EQ(file->m_strFileName, "X:\\A.TXT");
        e->Delete();
    }
}

TEST(Exceptions, PlatformErrorsMapToFileCauses) {
    struct Case {
        long win32;
        int errnoValue;
        int cause;
    } cases[] = {
        {2, ENOENT, CFileException::fileNotFound},
        {3, ENOTDIR, CFileException::badPath},
        {4, EMFILE, CFileException::tooManyOpenFiles},
        {5, EACCES, CFileException::accessDenied},
        {6, EBADF, CFileException::invalidFile},
        {32, EBUSY, CFileException::sharingViolation},
        {112, ENOSPC, CFileException::diskFull},
        {31, EIO, CFileException::hardIO},
    };
    // Each row pairs a Windows code with the errno value of the same failure, so both translations
    // must agree on the cause.
    for (const Case& c : cases) {
        EXPECT_EQ(CFileException::OsErrorToCause(c.win32), c.cause) << c.win32;
        EXPECT_EQ(CFileException::ErrnoToCause(c.errnoValue), c.cause) << c.errnoValue;
    }
    EXPECT_EQ(CFileException::OsErrorToCause(38), CFileException::endOfFile);
    EXPECT_EQ(CFileException::OsErrorToCause(0), CFileException::none);
    // A code without a mapping becomes genericException, while 0 means that nothing failed.
    EXPECT_EQ(CFileException::OsErrorToCause(99999), CFileException::genericException);
    EXPECT_EQ(CFileException::ErrnoToCause(0), CFileException::none);
}
