// The decision whether a freshly expanded file replaces an existing file of the same name.
#pragma once

// True when the fresh file should replace the existing one: by the file versions of their version
// resources when both have one; the side that alone has one wins; when neither has one, by the
// last-write times (the fresh file wins only when the existing one is strictly older).
bool ShouldReplace(const char* existingPath, const char* freshPath);
// The same for a repair, whose existing file is known to differ from what the install wrote: the
// fresh file replaces it unless the existing one has a newer version resource. Times say nothing
// here, as the damage itself gave the file its time.
bool ShouldReplaceDamaged(const char* existingPath, const char* freshPath);
