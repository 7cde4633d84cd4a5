// The decision whether a freshly expanded file replaces an existing file of the same name.
#pragma once

// True when the fresh file should replace the existing one: by the file versions of their version
// resources when both have one; the side that alone has one wins; when neither has one, by the
// last-write times (the fresh file wins only when the existing one is strictly older).
bool ShouldReplace(const char* existingPath, const char* freshPath);
