// Raw lh5 streams as members of an .lzh archive, for an independent decoder (lhasa).
#pragma once

#include <string>

// A level-0 .lzh member header and `stream`, the lh5 data of `original`, named `name`. An
// archive is such members back to back and one zero byte.
std::string LzhMemberOf(const std::string& stream, const std::string& original,
                        const std::string& name);
// An archive of the one member.
std::string LzhArchiveOf(const std::string& stream, const std::string& original,
                         const std::string& name);
