#include "disktool/archive_writer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <zlib.h>

#include "archive/archive_format.h"
#include "archive/entry_crc.h"
#include "archive/lzh_encoder.h"
#include "paths/path_text.h"
#include "toolkit/file.h"

bool ReadHostFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return !in.bad();
}

namespace {

bool Deflate(const std::string& data, std::string* out) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    out->assign(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&(*out)[0]), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out->resize(size);
    return true;
}

}  // namespace

bool PackMember(const std::string& data, MemberMethod method, std::uint32_t* number,
                std::string* stored) {
    if (method == MemberMethod::stored) {
        *number = methodStored;
        *stored = data;
        return true;
    }
    if (method == MemberMethod::lh5) {
        *number = methodLzh;
        *stored = LzhEncoder::Encode(data.data(), data.size());
        return true;
    }
    if (!Deflate(data, stored)) return false;
    *number = methodDeflate;
    if (method == MemberMethod::zlib) return true;
    // auto: the smallest of the three; stored on a tie (an empty file is only safe stored), then
    // zlib, whose expansion is the quicker.
    std::string lzh = LzhEncoder::Encode(data.data(), data.size());
    if (lzh.size() < stored->size()) {
        *number = methodLzh;
        stored->swap(lzh);
    }
    if (stored->size() >= data.size()) {
        *number = methodStored;
        *stored = data;
    }
    return true;
}

bool AppendMember(SetUnit& unit, const std::string& hostPath, int destination, MemberMethod method,
                  std::string* error) {
    std::string data;
    CFileStatus status;
    if (!ReadHostFile(hostPath, &data) || !CFile::GetStatus(hostPath.c_str(), status)) {
        *error = "cannot read " + hostPath;
        return false;
    }
    if (data.size() > 0x7FFFFFFFu) {
        *error = hostPath + " is too large for an archive member";
        return false;
    }
    std::string name = std::filesystem::path(hostPath).filename().string();
    if (name.empty() || name.size() >= kEntryNameSize || name.find(':') != std::string::npos ||
        IsDeviceName(name)) {
        *error = "cannot use the name of " + hostPath + " as a member name";
        return false;
    }

    EntryHeader header;
    header.SetName(name.c_str());
    header.modifiedTime = static_cast<std::int32_t>(status.m_mtime);
    header.attributes = status.m_attribute & 0x27;  // read-only, hidden, system, archive
    header.expandedSize = static_cast<std::uint32_t>(data.size());
    header.crc = UpdateEntryCrc(0, data.data(), data.size());
    header.destinationId = static_cast<std::int16_t>(destination);

    std::string stored;
    if (!PackMember(data, method, &header.method, &stored)) {
        *error = "zlib could not compress " + hostPath;
        return false;
    }
    header.storedSize = static_cast<std::uint32_t>(stored.size());

    unsigned char bytes[kEntryHeaderSize];
    header.Encode(bytes);
    SetUnit::Range range;
    range.headerAt = unit.stream.size();
    unit.stream.append(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
    range.storedFrom = unit.stream.size();
    unit.stream += stored;
    range.storedTo = unit.stream.size();
    unit.members.push_back(range);
    unit.size += data.size();
    ++unit.memberCount;
    return true;
}
