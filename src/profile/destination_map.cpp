#include "profile/destination_map.h"

#include <algorithm>
#include <cstdint>

#include "errors/setup_exceptions.h"
#include "paths/disk_actions.h"
#include "toolkit/exceptions.h"
#include "profile/profile_item.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

const CRuntimeClass Destination::runtimeClass = {"Destination", &CObject::runtimeClass};

namespace {

// Names a destination in a profile error.
std::string DestinationSubject(std::int16_t id, const std::string& relative) {
    return FormatRecord("destination %d: %s", id, relative.c_str());
}

// The destination's record in the uninstall log: "relative|parent|path".
std::string LogRecordOf(const Destination& destination) {
    return FormatRecord("%s|%d|%s", destination.GetRelative().c_str(), destination.GetParentId(),
                        destination.GetPath());
}

}  // namespace

void Destination::SetRelative(const std::string& relative, std::int16_t parentId) {
    relative_ = relative;
    parentId_ = parentId;
}

bool Destination::Resolve() {
    if (!HasParent() || IsResolved()) return true;
    const Destination* parent = owner_.Lookup(parentId_);
    // False may only mean that the parent's turn has not come yet; ResolveAll tries again in its
    // next pass.
    if (!parent || !parent->IsResolved()) return false;
    // The directory is appended to a copy, so a failure leaves this entry's own path untouched and
    // the entry unresolved.
    InstallPath path = parent->path_;
    // A directory too long for a path cannot be resolved.
    if (!path.AppendDirectory(relative_)) return false;
    path_ = path;
    return true;
}

DestinationMap::DestinationMap() {
    InstallPath windows = disk::StartingFolder(PathKind::WindowsDirectory);
    InstallPath system = disk::StartingFolder(PathKind::SystemDirectory);
    InstallPath temp = disk::StartingFolder(PathKind::TempDirectory);
    SetPath(kWindowsId, windows.Text());
    SetPath(kSystemId, system.Text());
    SetPath(kTempId, temp.Text());
}

Destination& DestinationMap::FindOrCreate(std::int16_t id) {
    if (Destination* found = Lookup(id)) return *found;
    // Entries are allocated one by one, so references to them stay valid when the vector grows.
    // Each one is handed this map to look up its parent, so the map must stay where it is while
    // they live.
    entries_.push_back(std::make_unique<Destination>(id, *this));
    return *entries_.back();
}

Destination& DestinationMap::Require(std::int16_t id) const {
    Destination* found = Lookup(id);
    // The exception is thrown as a pointer, so a handler has to catch it as a pointer.
    if (!found) throw new CInstallProfileException(CInstallProfileException::unresolvedDestination);
    return *found;
}

void DestinationMap::SetPath(std::int16_t id, const std::string& path) {
    FindOrCreate(id).SetPath(path);
}

void DestinationMap::SetRelative(std::int16_t id, const std::string& relative,
                                 std::int16_t parentId) {
    FindOrCreate(id).SetRelative(relative, parentId);
}

Destination* DestinationMap::Lookup(std::int16_t id) const {
    for (const auto& entry : entries_)
        if (entry->GetId() == id) return entry.get();
    return nullptr;
}

const char* DestinationMap::GetPath(std::int16_t id) const {
    return Require(id).GetPath();
}

const std::string& DestinationMap::GetRelative(std::int16_t id) const {
    return Require(id).GetRelative();
}

void DestinationMap::ResolveAll() {
    // One pass per entry is enough, since every pass resolves at least one more link of a chain.
    // With C below B, B below A and A absolute, stored in the order C, B, A, the first pass
    // resolves B and the second C. Parents that form a circle never resolve, and the limit ends
    // the loop.
    std::size_t passes = entries_.size();
    for (std::size_t pass = 0; pass < passes; ++pass) {
        bool allResolved = true;
        for (const auto& entry : entries_)
            if (!entry->Resolve()) allResolved = false;
        if (allResolved) return;
    }
    std::string subject;
    // Only the first unresolved entry is named in the error, though others may be unresolved too.
    for (const auto& entry : entries_)
        if (!entry->IsResolved()) {
            subject = DestinationSubject(entry->GetId(), entry->GetRelative());
            break;
        }
    throw new CInstallProfileException(CInstallProfileException::unresolvedDestination, subject);
}

void DestinationMap::RequirePathsFit() const {
    const std::size_t kShortNameLength = 12;
    for (const auto& entry : entries_) {
        if (entry->GetId() < 0 || !entry->IsResolved()) continue;
        const std::string path = entry->GetPath();
        if (path.size() + kShortNameLength > InstallPath::kMaxPathLength ||
            LogRecordOf(*entry).size() >= ProfileString::kValueBufferSize - 2)
            CFileException::Throw(CFileException::badPath, path.c_str());
    }
}

bool IsSafeRelativeDirectory(const std::string& relative) {
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // A colon would bring in a drive, and two leading separators a network path. A single leading
    // separator is accepted, because AppendDirectory strips it.
    if (relative.find(':') != std::string::npos) return false;
    if (relative.size() >= 2 && isSeparator(relative[0]) && isSeparator(relative[1])) return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !isSeparator(relative[end]))
            ++end;
        // The system drops the dots and blanks that end a component, so "..." and ".. " are
        // ".." as well.
        std::string part = relative.substr(start, end - start);
        // A component is refused when it holds only dots and blanks with at least two dots. "A\..
        // \B" fails on its middle part, while "A..B" and a single "." pass. An empty component, as
        // after a trailing separator, has no dots and passes.
        if (part.find_first_not_of(". ") == std::string::npos &&
            std::count(part.begin(), part.end(), '.') >= 2)
            return false;
        start = end + 1;
    }
    return true;
}

void DestinationMap::Load(const ProfileSource& profile) {
    std::size_t keys =
        profile.ReadSection(kSection, [this](const std::string& key, const std::string& value) {
            // An id beyond 16 bits would wrap into another destination (65536 into 0).
            std::int32_t number = 0;
            if (!ParseDecimalInRange(key, INT16_MIN, INT16_MAX, &number))
                throw new CInstallProfileException(CInstallProfileException::badNumber,
                                                   "destination " + key);
            auto id = static_cast<std::int16_t>(number);
            RecordReader record(value, FormatRecord("destination %d", id));
            std::string relative = record.Text(0);
            std::int16_t parentId = record.Short(1, kNotInstalledId);
            std::string absolute = record.Text(2);
            // A value as long as the reader takes may have been cut, and a cut directory names
            // another folder; a relative directory must stay below its parent.
            if (value.size() >= ProfileString::kValueBufferSize - 2 ||
                !IsSafeRelativeDirectory(relative))
                throw new CInstallProfileException(CInstallProfileException::unresolvedDestination,
                                                   DestinationSubject(id, relative));
            SetRelative(id, relative, parentId);
            SetPath(id, absolute);
        });
    if (keys == 0) throw new CInstallProfileException(CInstallProfileException::noDestinations);
}

bool DestinationMap::Save(const InstallPath& file) const {
    std::vector<SectionRecord> records;
    for (const auto& entry : entries_) {
        if (entry->GetId() < 0) continue;
        records.push_back({FormatRecord("%d", entry->GetId()), LogRecordOf(*entry)});
    }
    return WriteSectionRecords(file, kSection, records);
}
