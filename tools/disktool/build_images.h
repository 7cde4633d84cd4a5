// disktool build --images: a diskette image beside each diskette folder of a built set.
#pragma once

#include <string>

#include "disktool/manifest.h"

// Writes OUTDIR/DISKnn.IMG for the folders DISK01 ... DISKnn, each holding the folder's files
// and labelled with its diskette's label from the manifest. False with a message on a failure.
bool WriteSetImages(const std::string& outDir, int disketteCount, const Manifest& manifest,
                    std::string* error);
