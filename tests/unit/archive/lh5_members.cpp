/*
 * Finds lh5 fixtures by name and turns one into an archive member, running its stream through the
 * decoder to get the content.
 */
#include "lh5_members.h"

#include <gtest/gtest.h>

#include "archive/lzh_codec.h"

const Lh5Fixture& FixtureNamed(const std::string& name) {
    for (int i = 0; i < kLh5FixtureCount; ++i)
        if (name == kLh5Fixtures[i].name) return kLh5Fixtures[i];
    // ADD_FAILURE lets the test run on, so the caller still needs a valid reference.
    ADD_FAILURE() << "no fixture " << name;
    return kLh5Fixtures[0];
}

TestMember LzhMember(const std::string& name, const Lh5Fixture& fixture, std::string* content) {
    std::string stream(reinterpret_cast<const char*>(fixture.data), fixture.size);
    MemoryCodec<LzhCodec> codec(stream);
    codec.Run(fixture.size, fixture.expandedSize);
    *content = codec.output;
    return RawMember(name, methodLzh, stream, codec.output);
}
