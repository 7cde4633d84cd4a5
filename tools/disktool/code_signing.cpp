/*
 * Signs and verifies by running osslsigncode through RunHostProgram and turning its exit code and
 * printed text into results. HasSignature needs no tool: it walks the PE headers in memory to see
 * whether a certificate table is declared, so a caller can skip VerifySignature for an unsigned
 * program. The signer, a digest mismatch and the failure reason are searched for in the printed
 * lines and depend on their wording, while success rests on the exit code alone.
 */
#include "disktool/code_signing.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "disktool/host_program.h"

namespace {

// Reads a little-endian number from its highest byte down: the bytes 0B 02 with width 2 give 0x02,
// then 0x20B. The caller must make sure that at + width lies within bytes; width is at most 4.
std::uint32_t Little(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The first line of osslsigncode's output that holds `key`, with what follows the key.
std::string LineAfter(const std::string& output, const std::string& key) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + key.size());
        // A key with nothing after it gives an empty string, the same as an absent key.
        std::size_t begin = rest.find_first_not_of(" \t");
        return begin == std::string::npos ? std::string() : rest.substr(begin);
    }
    return std::string();
}

// The reason osslsigncode gives for a failed verification: its "Verify error: ..." text, or
// its last line.
std::string FailureReason(const std::string& output) {
    std::string verifyError = LineAfter(output, "Verify error:");
    if (!verifyError.empty()) return verifyError;
    if (output.find("No signature found") != std::string::npos) return "no signature found";
    std::string last;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    return last;
}

#ifdef _WIN32
const char kNoTool[] = "signing runs osslsigncode, which only the native disktool can run";
#else
const char kNoTool[] = "cannot run osslsigncode (is it installed? Debian: osslsigncode)";
#endif

}  // namespace

bool SignProgram(const std::string& in, const std::string& out, const SigningRequest& request,
                 std::string* error) {
    std::vector<std::string> call = {"osslsigncode",     "sign", "-pkcs12",
                                     request.pkcs12File, "-h",   "sha256"};
    if (!request.passwordFile.empty()) {
        call.push_back("-readpass");
        call.push_back(request.passwordFile);
    }
    if (!request.timestampUrl.empty()) {
        call.push_back("-ts");
        call.push_back(request.timestampUrl);
    }
    call.insert(call.end(), {"-in", in, "-out", out});
    std::string output;
    int code = RunHostProgram(call, &output);
    if (code < 0) {
        *error = kNoTool;
        return false;
    }
    if (code != 0) {
        *error = "osslsigncode cannot sign " + in + " with " + request.pkcs12File + ": " +
                 FailureReason(output);
        return false;
    }
    return true;
}

bool HasSignature(const std::string& bytes) {
    // The minimum of 0x40 bytes makes the 4-byte offset at 0x3c readable.
    if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    std::size_t pe = Little(bytes, 0x3c, 4);
    // The 24 bytes are the 4-byte PE mark and the 20-byte COFF header. The explicit length 4 keeps
    // the two zero bytes, which a plain literal would lose.
    if (pe + 24 > bytes.size() || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return false;
    std::size_t optional = pe + 24;
    if (optional + 2 > bytes.size()) return false;
    std::uint32_t magic = Little(bytes, optional, 2);
    // The data directories follow the optional header's fixed part (96 bytes in PE32, 112 in
    // PE32+); the fifth is the certificate table: file offset and size.
    std::size_t directories = optional + (magic == 0x20b ? 112 : 96);
    std::size_t countAt = directories - 4;
    // Entries take 8 bytes and four come before this one: in PE32+ it starts at optional + 112 +
    // 32 = optional + 144.
    std::size_t certificates = directories + 4 * 8;
    // The size test comes first and also covers the count, which lies lower in the file. With
    // fewer than five directories there is no certificate entry to read here.
    if (certificates + 8 > bytes.size() || Little(bytes, countAt, 4) < 5) return false;
    return Little(bytes, certificates + 4, 4) != 0;
}

// The return value tells only whether osslsigncode ran: a bad signature still returns true, with
// verified false and the reason in detail.
bool VerifySignature(const std::string& program, const std::string& caFile, SignatureCheck* check,
                     std::string* error) {
    std::vector<std::string> call = {"osslsigncode", "verify", "-in", program};
    if (!caFile.empty()) {
        call.push_back("-CAfile");
        call.push_back(caFile);
    }
    std::string output;
    int code = RunHostProgram(call, &output);
    if (code < 0) {
        *error = kNoTool;
        return false;
    }
    check->signer = LineAfter(output, "Subject:");
    check->verified = code == 0;
    // Both the digest osslsigncode computes and the one the signature holds are printed; the
    // computed one is marked when they differ.
    std::string calculated = LineAfter(output, "Calculated message digest");
    check->tampered = calculated.find("MISMATCH") != std::string::npos;
    if (!check->verified)
        check->detail =
            check->tampered ? "its bytes were changed after signing" : FailureReason(output);
    return true;
}
