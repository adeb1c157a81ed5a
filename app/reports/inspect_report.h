// What a vessel declared to the host, as the host holds it: a JSON document (keys in
// lower camel case, after the host's fields) and a readable text rendering of it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/host.h"

namespace app {

// The codes the host keeps are given with their names (`shapeName`, `typeName`,
// `visibilityModeName`), taken from the host interface's constants (host/records.h).
nlohmann::ordered_json describeVessel(const sim::VesselRecord& vessel);
// What the vessel's lights do, found by trying: how many beacons shine now, how many once
// the host gives the vessel its visual (made here if it has none), and after each of two
// presses of the L key; with the distance from the camera within which the host makes the
// visual [m]. Changes the vessel: call it after describeVessel.
nlohmann::ordered_json describeLights(sim::Host& host, sim::VesselRecord& vessel);
// Host-wide state worth showing beside a vessel (camera, debug line).
nlohmann::ordered_json describeHost(sim::Host& host);
// The plug-ins the host started and the custom commands they registered.
nlohmann::ordered_json describePlugins(sim::Host& host);
nlohmann::ordered_json describeCommands(sim::Host& host);
// The modules that announced themselves to the host as they loaded (InitLib): each file
// with the version its GetModuleVersion gave (its build date, yymmdd).
nlohmann::ordered_json describeModules(const sim::Host& host);
// The report as text for a person: names beside codes, units on every figure.
std::string renderText(const nlohmann::ordered_json& report);

// Names of the host's codes: "compact", "diffuse", "star" (BEACONLIGHTSPEC::shape, as
// host/records.h describes it); "main", "retro", "hover", "user", else "unnamed"
// (THGROUP_*); "never", "always", "external", "cockpit", "vc" (MESHVIS_*), bits that are
// set together joined by "+".
std::string beaconShapeName(DWORD shape);
std::string thrusterGroupTypeName(int type);
std::string meshVisibilityName(WORD mode);

}  // namespace app
