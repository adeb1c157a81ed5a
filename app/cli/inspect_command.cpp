#include "app/cli/commands.h"
#include "app/shared/display_text.h"
#include "app/reports/inspect_report.h"

namespace app {

int runInspect(const std::filesystem::path& root, const InspectOptions& options, std::ostream& out)
{
    sim::Host host(root);
    host.plugins().start();  // so that their commands are listed
    sim::VesselRecord& vessel = host.createVessel(options.className, options.className);
    host.finishCreation();
    // The camera as the vessel's generic cockpit sets it, the view a user gets first;
    // a vessel without one leaves the host's defaults.
    const bool genericCockpit = host.loadGenericCockpit(vessel);
    nlohmann::ordered_json report = describeVessel(vessel);
    report["genericCockpit"] = genericCockpit;
    report["lights"] = describeLights(host, vessel);  // after the vessel is described: it switches them
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();  // input that did not stop the load, e.g. a bad mesh file
    for (const std::string& w : host.warnings())
        warnings.push_back(utf8Lenient(w));  // they quote paths and the files' own text
    report["warnings"] = warnings;
    report["plugins"] = describePlugins(host);
    report["customCommands"] = describeCommands(host);
    report["modules"] = describeModules(host);
    if (options.json)
        out << jsonWithoutControls(report.dump(2)) << "\n";
    else
        out << renderText(report);
    return 0;
}

}  // namespace app
