/*
 * Formats printf-style text without the C library, in a single pass over the format string.
 * FormatText parses each conversion into a Field, fetches the argument with the type its length
 * modifier names, and hands it to PutInteger or PutText for padding and output. Everything goes
 * through one Output object, which stores what fits but counts every character, so the helpers
 * need no bounds checks of their own. Arguments are taken strictly in order: a * width, a *
 * precision, then the value.
 */
#include "toolkit/text_format.h"

#include <cstdint>
#include <cstring>

namespace {

// Collects the output: what fits goes into the buffer, all of it is counted.
class Output {
  public:
    Output(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    void Put(char c) {
        // The + 1 keeps a place for the terminator, and with size 0 nothing is stored. For size 4
        // and "hello", h, e and l are stored while the length reaches 5.
        if (length_ + 1 < size_) buffer_[length_] = c;
        ++length_;
    }
    void Put(const char* text, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            Put(text[i]);
    }
    void Repeat(char c, int n) {
        for (; n > 0; --n)
            Put(c);
    }
    int Finish() {
        // The terminator goes after the text or, when it was cut, into the last place: index 3 for
        // "hello" in 4 bytes, with 5 returned.
        if (size_ > 0) buffer_[length_ < size_ ? length_ : size_ - 1] = '\0';
        return static_cast<int>(length_);
    }

  private:
    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
};

struct Field {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    int precision = -1;  // none
};

// Leaves p on the first character that is not a digit. Without digits the result is 0, which makes
// "%.d" mean precision 0 and a missing width mean no padding.
int ReadNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9')
        n = n * 10 + (*p++ - '0');
    return n;
}

// An integer with its sign (or none), prefix, digits and padding.
void PutInteger(Output& out, const Field& field, std::uint64_t magnitude, bool negative,
                unsigned base, bool upper, bool isSigned, bool pointer) {
    // Filled from the lowest digit up. The longest case is a 64-bit value in octal, which takes 22
    // digits.
    char digits[24];
    int count = 0;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (std::uint64_t v = magnitude; v != 0; v /= base)
        digits[count++] = alphabet[v % base];
    int precision = field.precision;
    // Zero yields no digits in the loop above, so the default precision of 1 supplies its "0"; an
    // explicit precision of 0 prints no digit for it.
    if (precision < 0 && count == 0) precision = 1;  // plain 0 shows one digit
    int zeros = precision > count ? precision - count : 0;
    char sign = 0;
    if (isSigned) sign = negative ? '-' : field.plus ? '+' : field.space ? ' ' : 0;
    const char* prefix = "";
    // Zero gets no prefix, so a null pointer prints as plain "0".
    if ((field.alternate || pointer) && base == 16 && magnitude != 0) prefix = upper ? "0X" : "0x";
    // Octal's alternate form needs a leading 0 only if precision has not already given one: "%#o"
    // of 8 becomes "010", and "%#.0o" of 0 still shows "0".
    if (field.alternate && base == 8 && zeros == 0 && (count == 0 || digits[count - 1] != '0')) {
        zeros = 1;
    }
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    int length = (sign ? 1 : 0) + prefixLength + zeros + count;
    int pad = field.width > length ? field.width - length : 0;
    // Zero padding becomes extra digits, so it lands after the sign and prefix: "%06d" of -42 has
    // length 3 and pad 3, giving "-00042". Left alignment or a precision turns it off, and spaces
    // are used instead.
    if (field.zero && !field.left && field.precision < 0) {
        zeros += pad;
        pad = 0;
    }
    if (!field.left) out.Repeat(' ', pad);
    if (sign) out.Put(sign);
    out.Put(prefix, static_cast<std::size_t>(prefixLength));
    out.Repeat('0', zeros);
    while (count > 0)
        out.Put(digits[--count]);
    if (field.left) out.Repeat(' ', pad);
}

// Takes an explicit length, so the text may hold a NUL character, as "%c" of 0 does. The zero flag
// has no effect here; padding is done with spaces.
void PutText(Output& out, const Field& field, const char* text, std::size_t n) {
    const int pad = field.width > static_cast<int>(n) ? field.width - static_cast<int>(n) : 0;
    if (!field.left) out.Repeat(' ', pad);
    out.Put(text, n);
    if (field.left) out.Repeat(' ', pad);
}

}  // namespace

int FormatText(char* buffer, std::size_t size, const char* format, std::va_list args) {
    Output out(buffer, size);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        // Keeps the position of the % so that an unknown conversion can be copied out whole.
        const char* start = p++;
        Field field;
        // Flags may come in any order and repeat. Zeros are taken here before the width is read,
        // so "%05d" gives the zero flag and width 5.
        for (;; ++p) {
            if (*p == '-')
                field.left = true;
            else if (*p == '+')
                field.plus = true;
            else if (*p == ' ')
                field.space = true;
            else if (*p == '#')
                field.alternate = true;
            else if (*p == '0')
                field.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            field.width = va_arg(args, int);
            // A negative * width means left alignment: -5 with the value 7 gives "7" and four
            // spaces.
            if (field.width < 0) {
                field.left = true;
                field.width = -field.width;
            }
        } else {
            field.width = ReadNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                field.precision = va_arg(args, int);
                // A negative * precision counts as none given, unlike 0, which is a real
                // precision.
                if (field.precision < 0) field.precision = -1;
            } else {
                field.precision = ReadNumber(p);
            }
        }
        // Lengths: 2 long long or intmax_t, 1 long, 0 int, 3 size_t or ptrdiff_t, -1 short and
        // -2 char (passed as int, shown narrowed).
        int length = 0;
        if (*p == 'h') {
            ++p;
            length = -1;
            if (*p == 'h') {
                ++p;
                length = -2;
            }
        } else if (*p == 'l') {
            ++p;
            length = 1;
            if (*p == 'l') {
                ++p;
                length = 2;
            }
        } else if (*p == 'j') {
            ++p;
            length = 2;
        } else if (*p == 'z' || *p == 't') {
            ++p;
            length = 3;
        }
        const char conversion = *p;
        switch (conversion) {
            case 'd':
            case 'i': {
                // The type read must match what the caller passed, or this value and the ones
                // after it come out wrong. Short and char arrive promoted to int and are narrowed
                // below: "%hhd" of 300 shows 44.
                std::int64_t v = length == 2   ? va_arg(args, long long)
                                 : length == 1 ? va_arg(args, long)
                                 : length == 3 ? va_arg(args, std::ptrdiff_t)
                                               : va_arg(args, int);
                if (length == -1) v = static_cast<short>(v);
                if (length == -2) v = static_cast<signed char>(v);
                const bool negative = v < 0;
                // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
                // magnitude does not fit in a signed one.
                const std::uint64_t magnitude =
                    negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
                PutInteger(out, field, magnitude, negative, 10, false, true, false);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                std::uint64_t v = length == 2   ? va_arg(args, unsigned long long)
                                  : length == 1 ? va_arg(args, unsigned long)
                                  : length == 3 ? va_arg(args, std::size_t)
                                                : va_arg(args, unsigned);
                if (length == -1) v = static_cast<unsigned short>(v);
                if (length == -2) v = static_cast<unsigned char>(v);
                const unsigned base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16;
                Field unsignedField = field;
                if (base == 10) unsignedField.alternate = false;
                PutInteger(out, unsignedField, v, false, base, conversion == 'X', false, false);
                break;
            }
            case 'p': {
                const auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
                PutInteger(out, field, v, false, 16, false, false, true);
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                PutText(out, field, &c, 1);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";
                std::size_t n = 0;
                // Precision caps the length, also for the null replacement: "%.3s" of a null
                // pointer shows "(nu".
                while (text[n] != '\0' &&
                       (field.precision < 0 || n < static_cast<std::size_t>(field.precision)))
                    ++n;
                PutText(out, field, text, n);
                break;
            }
            case '%':
                out.Put('%');
                break;
            // No value argument is fetched for an unknown conversion, so "%5.2f" comes out as
            // those same five characters.
            default:
                // Not a conversion of ours: the text as it stands, to its end if it ends here.
                out.Put(start, static_cast<std::size_t>(p - start));
                // Returning here matters because the loop's ++p would otherwise step past the end
                // of the format.
                if (conversion == '\0') return out.Finish();
                out.Put(conversion);
                break;
        }
    }
    return out.Finish();
}
