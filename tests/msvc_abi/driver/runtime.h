// What the driver needs instead of a C runtime: text output, a small text builder, string
// helpers and the few mathematical functions the expected values are worked out with.
#pragma once

#include "win.h"

namespace rt {

constexpr double kPi = 3.14159265358979323846;

SIZE_T length(const char* s);
bool same(const char* a, const char* b);  // both non-null and equal
void copy(char* dst, const char* src, SIZE_T capacity);
bool sameBytes(const void* a, const void* b, SIZE_T size);

double sqrt(double x);
double ln(double x);    // natural logarithm, x > 0
double atan(double x);  // radians
double acos(double x);  // radians, 0..pi; x clamped to -1..1
double abs(double x);

// A line of text, built piecewise; numbers are written in a readable form.
class Text {
public:
    Text& operator<<(const char* s);
    Text& operator<<(char c);
    Text& operator<<(double v);  // up to 10 significant digits
    Text& operator<<(int v);
    Text& operator<<(unsigned v);
    Text& operator<<(long v) { return *this << static_cast<int>(v); }
    Text& operator<<(unsigned long v) { return *this << static_cast<unsigned>(v); }
    Text& operator<<(const void* p);  // hexadecimal
    Text& fixed2(double v);           // as printf's "%.2f", for |v| < 1e7
    const char* str() const { return buffer; }
    int size() const { return used; }

private:
    char buffer[400] = {};
    int used = 0;
};

void writeLine(const Text& line);
void writeLine(const char* line);

}  // namespace rt
