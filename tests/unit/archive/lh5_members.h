// Archive members made from the lh5 fixtures.
#pragma once

#include <string>

#include "archive_test_support.h"
#include "lh5_fixtures.h"

const Lh5Fixture& FixtureNamed(const std::string& name);
// A method-3 member holding the fixture's stream; *content receives the bytes it expands to.
TestMember LzhMember(const std::string& name, const Lh5Fixture& fixture, std::string* content);
