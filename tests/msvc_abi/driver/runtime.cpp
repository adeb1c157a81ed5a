// The driver's own runtime: the memory functions the compiler may emit calls to, the
// floating-point marker the MSVC ABI expects, output through KERNEL32 and the maths.

#include "runtime.h"

extern "C" {
// Referenced by the compiler whenever floating point is used (MSVC ABI).
int _fltused = 0;

void* memset(void* dst, int value, SIZE_T size)
{
    // Writes through a volatile pointer so that the compiler cannot turn the loop back into a call
    // to memset itself.
    auto* d = static_cast<volatile unsigned char*>(dst);
    for (SIZE_T i = 0; i < size; ++i)
        d[i] = static_cast<unsigned char>(value);
    return dst;
}

void* memcpy(void* dst, const void* src, SIZE_T size)
{
    auto* d = static_cast<volatile unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    for (SIZE_T i = 0; i < size; ++i)
        d[i] = s[i];
    return dst;
}

void* memmove(void* dst, const void* src, SIZE_T size)
{
    auto* d = static_cast<volatile unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    // Copies forward when dst lies below src and backward otherwise, so overlapping source bytes
    // are read before they are overwritten; moving 4 bytes from p to p + 1 goes from the last byte
    // down.
    if (d < s) {
        for (SIZE_T i = 0; i < size; ++i)
            d[i] = s[i];
    } else {
        for (SIZE_T i = size; i-- > 0;)
            d[i] = s[i];
    }
    return dst;
}

int memcmp(const void* a, const void* b, SIZE_T size)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (SIZE_T i = 0; i < size; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}
}

namespace rt {

SIZE_T length(const char* s)
{
    SIZE_T n = 0;
    while (s[n])
        ++n;
    return n;
}

bool same(const char* a, const char* b)
{
    // A null pointer on either side gives false, even when both are null.
    if (!a || !b)
        return false;
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

void copy(char* dst, const char* src, SIZE_T capacity)
{
    SIZE_T i = 0;
    for (; src && src[i] && i + 1 < capacity; ++i)
        dst[i] = src[i];
    // Stops after capacity - 1 characters and always writes the terminator, so a null or empty src
    // leaves dst empty.
    dst[i] = 0;
}

bool sameBytes(const void* a, const void* b, SIZE_T size) { return memcmp(a, b, size) == 0; }

double abs(double x) { return x < 0 ? -x : x; }

double sqrt(double x) { return __builtin_sqrt(x); }

double ln(double x)
{
    // x = m * 2^k with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh((m - 1) / (m + 1)).
    unsigned long long bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    // k is the unbiased exponent; the mantissa then gets the exponent field 1023, so m lies in [1,
    // 2).
    int k = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffULL) | (1023ULL << 52);
    double m;
    __builtin_memcpy(&m, &bits, sizeof m);
    // Example: x = 3 gives k = 1 and m = 1.5, which is halved to 0.75 with k = 2, so ln 3 = 2 ln 2
    // + ln 0.75 = 1.3863 - 0.2877.
    if (m > 1.4142135623730951) {
        m /= 2;
        ++k;
    }
    const double z = (m - 1) / (m + 1), z2 = z * z;
    double term = z, sum = 0;
    // Sums the odd powers z^n / n for n = 1 to 39; |z| is at most about 0.17 here, so the tail is
    // negligible.
    for (int n = 1; n < 40; n += 2, term *= z2)
        sum += term / n;
    return k * 0.69314718055994530942 + 2 * sum;
}

double atan(double x)
{
    if (x < 0)
        return -atan(-x);
    if (x > 1)
        return kPi / 2 - atan(1 / x);
    // Reduce to |x| <= tan(pi/12) with atan x = pi/6 + atan((x sqrt3 - 1) / (sqrt3 + x)).
    double offset = 0;
    // Example: 0.5 becomes (0.866 - 1) / 2.232 = -0.060, and pi/6 + atan(-0.060) = 0.4636.
    if (x > 0.2679491924311227) {
        const double s3 = 1.7320508075688772;
        x = (x * s3 - 1) / (s3 + x);
        offset = kPi / 6;
    }
    const double x2 = x * x;
    double term = x, sum = 0;
    for (int n = 1; n < 60; n += 2, term *= -x2)
        sum += term / n;
    return offset + sum;
}

double acos(double x)
{
    if (x >= 1)
        return 0;
    if (x <= -1)
        return kPi;
    const double s = sqrt((1 - x) * (1 + x));
    // Zero is handled on its own because s / x would divide by zero; negative x gives pi minus the
    // angle for |x|.
    if (x == 0)
        return kPi / 2;
    return x > 0 ? atan(s / x) : kPi - atan(s / -x);
}

Text& Text::operator<<(char c)
{
    // One byte is kept for the terminator; characters beyond 399 are dropped and the buffer stays
    // terminated.
    if (used + 1 < static_cast<int>(sizeof buffer))
        buffer[used++] = c;
    buffer[used] = 0;
    return *this;
}

Text& Text::operator<<(const char* s)
{
    if (!s)
        return *this << "(null)";
    while (*s)
        *this << *s++;
    return *this;
}

Text& Text::operator<<(unsigned v)
{
    char digits[12];
    int n = 0;
    // A do-while, so 0 still writes one digit; the digits come out least significant first and are
    // written back in reverse.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        *this << digits[--n];
    return *this;
}

Text& Text::operator<<(int v)
{
    // Negating in long long keeps INT_MIN representable: -2147483648 writes '-' and then
    // 2147483648.
    if (v < 0)
        return *this << '-' << static_cast<unsigned>(-static_cast<long long>(v));
    return *this << static_cast<unsigned>(v);
}

Text& Text::operator<<(const void* p)
{
    const auto v = reinterpret_cast<UINT_PTR>(p);
    *this << "0x";
    // Writes every nibble of the pointer width, leading zeros included: 8 digits on 32-bit, 16 on
    // 64-bit.
    for (int shift = static_cast<int>(sizeof v * 8) - 4; shift >= 0; shift -= 4)
        *this << "0123456789abcdef"[(v >> shift) & 0xf];
    return *this;
}

Text& Text::operator<<(double v)
{
    if (v != v)
        return *this << "nan";
    if (v < 0)
        *this << '-', v = -v;
    if (v > 1.7976931348623157e308)
        return *this << "inf";
    if (v == 0)
        return *this << '0';
    // Scientific form, ten significant digits: d.ddddddddde[-]x.
    int exponent = 0;
    while (v >= 10)
        v /= 10, ++exponent;
    while (v < 1)
        v *= 10, --exponent;
    // Example: 9.9999999996 becomes 10.0000000001, so it is renormalised to 1.0000000000 with
    // exponent 1 and written as 1.000000000e1.
    v += 5e-10;  // round the tenth digit
    if (v >= 10)
        v /= 10, ++exponent;
    for (int i = 0; i < 10; ++i) {
        const int digit = static_cast<int>(v);
        *this << static_cast<char>('0' + digit);
        if (i == 0)
            *this << '.';
        v = (v - digit) * 10;
    }
    if (exponent)
        *this << 'e' << exponent;
    return *this;
}

Text& Text::fixed2(double v)
{
    if (v < 0)
        *this << '-', v = -v;
    // Rounds the magnitude half up to hundredths: -1.236 writes '-' and then 124 hundredths as
    // 1.24.
    const auto hundredths = static_cast<unsigned>(v * 100 + 0.5);
    *this << hundredths / 100 << '.' << static_cast<char>('0' + hundredths / 10 % 10)
          << static_cast<char>('0' + hundredths % 10);
    return *this;
}

void writeLine(const char* line)
{
    // Writes the text and the newline as two WriteFile calls to standard output; the written count
    // is not checked.
    void* const out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(out, line, static_cast<DWORD>(length(line)), &written, nullptr);
    WriteFile(out, "\n", 1, &written, nullptr);
}

void writeLine(const Text& line) { writeLine(line.str()); }

}  // namespace rt
