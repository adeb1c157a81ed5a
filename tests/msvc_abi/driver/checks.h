// Check reporting: one line per check, "ok <topic>: <what>" or "FAIL <topic>: <what>: <why>",
// and the counts for the summary.
#pragma once

#include "host_interface.h"
#include "runtime.h"

namespace chk {

// The topic printed before each check's name until the next call.
void topic(const char* name);

// Records one check; returns `passed`.
bool that(const char* what, bool passed);
bool that(const char* what, bool passed, const rt::Text& why);

// Value checks that print what was got and what was wanted when they fail. Tolerances are
// absolute unless named relative.
bool equal(const char* what, long long got, long long want);
bool equal(const char* what, const char* got, const char* want);
bool near(const char* what, double got, double want, double tolerance);
bool nearRelative(const char* what, double got, double want, double relative);
bool near(const char* what, const VECTOR3& got, const VECTOR3& want, double tolerance);

bool close(double a, double b, double tolerance);
bool close(const VECTOR3& a, const VECTOR3& b, double tolerance);

int total();
int failed();

}  // namespace chk
