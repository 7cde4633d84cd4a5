// 1.44 MB FAT12 diskette images through Debian's mtools (mformat, mcopy): the images an
// emulator, a virtual machine or a disk writer takes, holding the files of one diskette folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint64_t kFloppyImageBytes = 1474560;  // 80 cylinders, 2 heads, 18 sectors of 512

// A volume label holds 11 characters, in upper case: the label cut to them and upper-cased.
std::string VolumeLabelFor(const std::string& label);

// Runs a program found on PATH with `arguments` (no shell in between). True when it ran and
// exited with 0; otherwise false with a message holding what it wrote.
bool RunProgram(const std::vector<std::string>& arguments, std::string* error);

// Writes `image` (which must not exist) as a freshly formatted 1.44 MB diskette with the label
// (none when empty), then copies every file of `folder` into its root with its time stamp.
bool WriteFloppyImage(const std::string& image, const std::string& label, const std::string& folder,
                      std::string* error);

// Copies every file of the image's root, with its time stamp, into `folder` (which exists).
bool ReadFloppyImage(const std::string& image, const std::string& folder, std::string* error);

// The diskette images of a set folder: DISKnn.IMG by diskette number (none when it holds none).
std::vector<std::pair<int, std::string>> FindFloppyImages(const std::string& setFolder);
