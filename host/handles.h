// Opaque handles the host hands to modules. Each stands for a host-side object whose
// definition only the host knows; a module stores and passes them back, nothing more.
// All are plain `void*`, as in the host's own interface (the types are part of the
// operations' decorated names).
#pragma once

using OBJHANDLE = void*;          // a vessel (or other simulated object)
using VISHANDLE = void*;          // a vessel's visual: the render-side copy of its meshes
using MESHHANDLE = void*;         // a mesh, either a vessel's template or a visual's copy
using DOCKHANDLE = void*;         // a docking port of a vessel
using PROPELLANT_HANDLE = void*;  // a propellant resource (tank)
using THRUSTER_HANDLE = void*;    // a thruster
using THGROUP_HANDLE = void*;     // a group of thrusters under one control
using FILEHANDLE = void*;         // a configuration or scenario file the host has open
using SURFHANDLE = void*;         // a drawing surface (panels and virtual cockpits)
