// The manifest of a diskette set: a small INI-like text that names the set's destinations,
// diskette labels, groups, program items and files (see MANIFEST.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ManifestDestination {
    int id = 0;
    std::string relative;
    int parent = -1;
};

struct ManifestDiskette {
    int number = 0;
    std::string label;
    std::string second;
};

struct ManifestGroup {
    std::string name;
    // The two texts of the group's profile record (fields 0 and 1): a title and a description
    // for the maker; the setup keeps them in the uninstall log and shows neither.
    std::string title;
    std::string description;
    int type1 = 0;
    int type2 = 0;
    int type3 = 0;
};

struct ManifestTarget {
    std::string program;
    int iconIndex = 0;
    int hotKey = -1;
    int minimized = 0;
    std::string title;
    std::string arguments;
    std::string iconFile;
};

enum class MemberMethod { stored, zlib, lh5, automatic };

struct ManifestFile {
    std::string source;  // host path as written in the manifest
    std::string group;
    int destination = 0;  // destination id; -1: put on the diskettes but not installed
    std::string archive;  // first part file name; empty for a plain file
    MemberMethod method = MemberMethod::automatic;
    int line = 0;
};

struct Manifest {
    std::string folder;             // folder of the manifest; relative sources start there
    std::uint64_t capacity = 0;     // 0: not given
    std::uint64_t clusterSize = 0;  // 0: not given
    std::string setupProgram;       // empty: none
    int zlibLevel = 0;              // 1..9; 0: not given
    std::vector<ManifestDiskette> diskettes;
    std::vector<ManifestDestination> destinations;
    std::vector<ManifestGroup> groups;
    std::vector<ManifestTarget> targets;
    std::vector<ManifestFile> files;

    const ManifestGroup* FindGroup(const std::string& name) const;
    // A source path as a host path (relative ones below the manifest's folder).
    std::string SourcePath(const std::string& source) const;
};

// Reads and checks a manifest; false with a message naming the line on any fault.
bool ReadManifest(const std::string& path, Manifest* manifest, std::string* error);
