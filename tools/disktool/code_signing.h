// Authenticode signatures of the set's setup program, made and verified by Debian's
// osslsigncode. A password is handed over only as a file name (-readpass), never as an argument
// of its own, so it is neither on a command line nor in a message.
#pragma once

#include <string>

struct SigningRequest {
    std::string pkcs12File;    // certificate and private key
    std::string passwordFile;  // first line: the PKCS#12 password; empty for none
    std::string timestampUrl;  // RFC 3161 server; empty for a signature without a time stamp
};

// Signs the Windows program `in` (SHA-256) into `out`, which must not exist. False with a message
// on a failure.
bool SignProgram(const std::string& in, const std::string& out, const SigningRequest& request,
                 std::string* error);

// Whether a Windows program's bytes carry an Authenticode signature: its PE certificate table is
// not empty. False for bytes that are not a Windows program.
bool HasSignature(const std::string& bytes);

struct SignatureCheck {
    bool verified = false;  // the signature is sound and matches the program's bytes
    bool tampered = false;  // the program's bytes no longer match their signature
    std::string signer;     // the signer's subject, when osslsigncode names it
    std::string detail;     // osslsigncode's reason when not verified
};

// Verifies a signed program through osslsigncode, trusting the certificates of `caFile` (empty:
// the system's). False with a message when osslsigncode cannot be run.
bool VerifySignature(const std::string& program, const std::string& caFile, SignatureCheck* check,
                     std::string* error);
