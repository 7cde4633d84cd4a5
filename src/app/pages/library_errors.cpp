// The C++ library's error exits, for setup.exe. The library's own versions (what std::string,
// std::vector and friends call on a bad length, index or allocation) throw std::length_error,
// std::out_of_range and the like, whose messages are copy-on-write strings: they bring in a
// second string implementation and the exception classes built on it, some 48 KB of the image.
// These throw the same kinds of failure without them: std::bad_alloc and the other classes that
// carry no string as they are, the rest as one exception class that keeps the message text. The
// program catches none of these by their library type; what escapes a window procedure is
// reported as any other unexpected exception.
#include <bits/functexcept.h>

#include <exception>
#include <new>
#include <typeinfo>

namespace {

// An error the library detected: the text is the literal (or the format) it passed.
class LibraryError : public std::exception {
  public:
    explicit LibraryError(const char* text) : text_(text) {}
    const char* what() const noexcept override { return text_; }

  private:
    const char* text_;
};

}  // namespace

namespace std {

void __throw_bad_exception() {
    throw bad_exception();
}
void __throw_bad_alloc() {
    throw bad_alloc();
}
void __throw_bad_array_new_length() {
    throw bad_array_new_length();
}
void __throw_bad_cast() {
    throw bad_cast();
}
void __throw_bad_typeid() {
    throw bad_typeid();
}
void __throw_logic_error(const char* text) {
    throw LibraryError(text);
}
void __throw_domain_error(const char* text) {
    throw LibraryError(text);
}
void __throw_invalid_argument(const char* text) {
    throw LibraryError(text);
}
void __throw_length_error(const char* text) {
    throw LibraryError(text);
}
void __throw_out_of_range(const char* text) {
    throw LibraryError(text);
}
void __throw_out_of_range_fmt(const char* format, ...) {
    throw LibraryError(format);
}
void __throw_runtime_error(const char* text) {
    throw LibraryError(text);
}
void __throw_range_error(const char* text) {
    throw LibraryError(text);
}
void __throw_overflow_error(const char* text) {
    throw LibraryError(text);
}
void __throw_underflow_error(const char* text) {
    throw LibraryError(text);
}
void __throw_system_error(int) {
    throw LibraryError("system error");
}

}  // namespace std
