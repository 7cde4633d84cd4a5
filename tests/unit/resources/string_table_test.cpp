/*
 * Checks that LoadResourceString hands back the exact text stored under an id, control characters
 * included, and an empty string for an id that has none.
 */
#include <gtest/gtest.h>

#include "resources/string_table.h"

TEST(StringTable, TextsLoadByIdWithTheirControlCharacters) {
    EXPECT_EQ(LoadResourceString(4), "Morvek Tandril Setup");
    EXPECT_EQ(LoadResourceString(17), "Cannot install files from '%s':");
    EXPECT_EQ(LoadResourceString(57344), "Morvek Tandril Setup");
    EXPECT_EQ(LoadResourceString(24593), "The path specfied for accessing a file is invalid. ");
    // Compared byte for byte: the bare \n breaks and the \r\n pairs must come through unconverted.
    EXPECT_EQ(LoadResourceString(24604),
              "There was a hardware error accessing your file system. Possible causes\r:\n- "
              "incompatible driver versions\n- power surge\r\n- hardware failure\r\n\r\nYou may "
              "want to shut down your computer and try again.");
    EXPECT_EQ(LoadResourceString(27662), "Archive file damaged (buffer error).");
}

TEST(StringTable, MissingIdsLoadEmpty) {
    EXPECT_EQ(LoadResourceString(8), "");
    EXPECT_EQ(LoadResourceString(65000), "");
}
