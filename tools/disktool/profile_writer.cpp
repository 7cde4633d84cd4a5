/*
 * Writes a manifest and its laid-out units as an INI profile whose values are fields joined by
 * '|'. Every line goes through `put`, which keeps the first failure in `ok` and writes nothing
 * after it.
 */
#include "disktool/profile_writer.h"

#include "profile/ini_file.h"

namespace {

// Fields count by position, so an empty one keeps its place: "a", "" and "c" give "a||c".
std::string Join(const std::vector<std::string>& fields) {
    std::string value;
    for (std::size_t i = 0; i < fields.size(); ++i)
        value += (i ? "|" : "") + fields[i];
    return value;
}

}  // namespace

bool WriteSetupProfile(const std::string& path, const Manifest& manifest,
                       const std::vector<SetUnit>& units, int disketteCount) {
    PortableIniFile ini;
    bool ok = true;
    auto put = [&](const std::string& section, const std::string& key, const std::string& value) {
        // A line whose key is empty would make the setup refuse the section: never written.
        bool blank = key.find_first_not_of(" \t") == std::string::npos;
        ok = ok && !blank &&
             ini.WriteString(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    };
    using std::to_string;

    for (const ManifestDestination& d : manifest.destinations)
        put("destinations", to_string(d.id), Join({d.relative, to_string(d.parent), ""}));
    // Diskettes beyond the set are left out: with a count of 2, an entry numbered 3 is not
    // written.
    for (const ManifestDiskette& d : manifest.diskettes)
        if (d.number <= disketteCount)
            put("diskettes", to_string(d.number), Join({d.label, d.second}));
    for (const ManifestGroup& g : manifest.groups)
        put("groups", g.name,
            Join({g.title, g.description, to_string(g.type1), to_string(g.type2),
                  to_string(g.type3)}));
    for (const ManifestTarget& t : manifest.targets)
        put("targets", t.program,
            Join({to_string(t.iconIndex), to_string(t.hotKey), to_string(t.minimized), t.title,
                  t.arguments, t.iconFile, ""}));
    for (const ManifestGroup& g : manifest.groups)
        for (const SetUnit& unit : units) {
            if (unit.group != g.name) continue;
            // The sign carries the "continues" mark: a unit that starts on diskette 2 and runs on
            // is written as -2.
            int diskette = unit.Continues() ? -unit.FirstDiskette() : unit.FirstDiskette();
            // An archive gets destination 0 and its header digest, a plain file its own
            // destination and an empty digest field.
            put(g.name, unit.name,
                Join({to_string(unit.size), unit.archive ? "1" : "0", to_string(unit.memberCount),
                      to_string(diskette), to_string(unit.archive ? 0 : unit.destination),
                      unit.archive ? unit.headerDigest : ""}));
        }
    return ok;
}
