/*
 * Keeps the running check and failure counts and writes one result line per check through
 * rt::writeLine. Every value helper builds its `why` text and then hands the outcome to `that`.
 * The topic set by `topic` stays in every line until the next `topic` call.
 */
#include "checks.h"

namespace chk {
namespace {

const char* currentTopic = "";
int checks = 0;
int failures = 0;

rt::Text& operator<<(rt::Text& t, const VECTOR3& v) { return t << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

}  // namespace

void topic(const char* name) { currentTopic = name; }

bool that(const char* what, bool passed, const rt::Text& why)
{
    ++checks;
    rt::Text line;
    line << (passed ? "ok " : "FAIL ") << currentTopic << ": " << what;
    if (!passed) {
        ++failures;
        // The reason is added only to failing lines, and only when it is not empty.
        if (why.size())
            line << ": " << why.str();
    }
    rt::writeLine(line);
    return passed;
}

bool that(const char* what, bool passed) { return that(what, passed, rt::Text{}); }

bool equal(const char* what, long long got, long long want)
{
    rt::Text why;
    // The comparison uses the full long long values; only the printed text is cast to int.
    why << "got " << static_cast<int>(got) << ", want " << static_cast<int>(want);
    return that(what, got == want, why);
}

bool equal(const char* what, const char* got, const char* want)
{
    rt::Text why;
    why << "got \"" << got << "\", want \"" << want << '"';
    return that(what, rt::same(got, want), why);
}

// Inclusive at the limit, so a tolerance of 0 means exact equality; a NaN is never close.
bool close(double a, double b, double tolerance) { return rt::abs(a - b) <= tolerance; }

bool close(const VECTOR3& a, const VECTOR3& b, double tolerance)
{
    return close(a.x, b.x, tolerance) && close(a.y, b.y, tolerance) && close(a.z, b.z, tolerance);
}

bool near(const char* what, double got, double want, double tolerance)
{
    rt::Text why;
    why << "got " << got << ", want " << want;
    return that(what, close(got, want, tolerance), why);
}

bool nearRelative(const char* what, double got, double want, double relative)
{
    rt::Text why;
    why << "got " << got << ", want " << want;
    // The absolute tolerance is relative times |want|. For example, want 1000 with relative 1e-12
    // allows 1e-9. When want is 0, only an exact match passes.
    return that(what, close(got, want, relative * rt::abs(want)), why);
}

bool near(const char* what, const VECTOR3& got, const VECTOR3& want, double tolerance)
{
    rt::Text why;
    why << "got " << got << ", want " << want;
    return that(what, close(got, want, tolerance), why);
}

int total() { return checks; }
int failed() { return failures; }

}  // namespace chk
