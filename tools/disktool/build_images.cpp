/*
 * Turns the finished diskette folders into images in number order and stops at the first failure,
 * leaving the images already written in place.
 */
#include "disktool/build_images.h"

#include <cstdio>
#include <filesystem>

#include "disktool/floppy_image.h"

bool WriteSetImages(const std::string& outDir, int disketteCount, const Manifest& manifest,
                    std::string* error) {
    for (int number = 1; number <= disketteCount; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "DISK%02d", number);
        std::filesystem::path folder = std::filesystem::path(outDir) / name;
        // Stays empty for a diskette the manifest does not list; of two entries with one number,
        // the later wins.
        std::string label;
        for (const ManifestDiskette& d : manifest.diskettes)
            if (d.number == number) label = d.label;
        std::string image = folder.string() + ".IMG";
        if (!WriteFloppyImage(image, label, folder.string(), error)) {
            *error = std::string(name) + ".IMG: " + *error;
            return false;
        }
    }
    return true;
}
