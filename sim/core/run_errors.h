// Errors that stop a simulation because of what a module did rather than what a file
// says: a call the host refused, and a state that stopped being finite. Both are
// std::runtime_error, so that the program reports them as it reports any other problem
// with its input (veskar-sim exits 1); their texts name the vessel, its class and what
// went wrong with the value.
#pragma once

#include <stdexcept>
#include <string>

namespace sim {

// A module asked the host for geometry or masses it cannot build with (a port whose axes
// are zero or parallel, a mass that is negative or not a number...). The call itself
// changed nothing; the host stops at its next look (Host::checkVessels).
class ModuleCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A vessel's position, velocity, attitude or angular velocity is no longer finite.
class NonFiniteStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sim
