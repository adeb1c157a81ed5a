/*
 * Parses a vessel class configuration into a ClassConfig. Each line is cut at its first ';' and
 * trimmed, and blank lines are skipped. Each remaining line is either a Key = Value entry or,
 * between BEGIN_DOCKLIST and END_DOCKLIST, a dock line that becomes a DockLine. Entries are packed
 * into one string and then sorted case-insensitively so that look-ups are binary searches; index
 * must run after every add and before any look-up. After indexing, a key given twice is refused
 * and the numeric keys are range-checked, each problem thrown as an InputError naming the file
 * and, where known, the line.
 */
#include "sim/records/class_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>

#include "sim/base/errors.h"
#include "sim/base/input_file.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"
#include "sim/records/vessel_geometry.h"

namespace sim {

namespace {

// Everything from the first ';' onward is dropped, so neither a value nor a dock line can contain
// ';'.
std::string_view stripComment(std::string_view line)
{
    const auto semicolon = line.find(';');
    return semicolon == std::string_view::npos ? line : line.substr(0, semicolon);
}

// A dock line: nine finite numbers (position [m], approach direction, rotation reference,
// in the vessel's frame) that make a port the host can build (vessel_geometry.h).
DockLine parseDockLine(const std::filesystem::path& file, int lineNo, std::string_view line, std::size_t port)
{
    // The names of the nine numbers in the order they are read, so an error can say which one
    // failed.
    static constexpr const char* kNames[9] = {"x", "y", "z", "dx", "dy", "dz", "rx", "ry", "rz"};
    const auto words = splitWords(line);
    if (words.size() != 9)
        throw InputError(file, lineNo, "a dock line needs nine numbers: x y z  dx dy dz  rx ry rz; found " +
                                           std::to_string(words.size()) + " words");
    double n[9];
    for (std::size_t i = 0; i < 9; ++i) {
        const auto value = parseDouble(words[i]);
        if (!value)
            throw InputError(file, lineNo, std::string("dock line: ") + kNames[i] + " is not a finite number: " +
                                               excerpt(words[i]));
        n[i] = *value;
    }
    const DockLine dock{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}};
    // port is docks.size() before the push, so ports are counted from 0 in error messages.
    if (const auto problem = portProblem(dock.pos, dock.dir, dock.rot))
        throw InputError(file, lineNo, "port " + std::to_string(port) + ": " + *problem);
    return dock;
}

// The numbers the host takes from a configuration, each a finite number in the range it
// can build with: the empty mass [kg] and the mass-normalised moments of inertia [m^2]
// divide the forces and torques, so they are positive, and the moments are some body's;
// the size [m] and the fuel [kg] are
// not negative; the camera offset [m] is a point of the vessel (vessel_geometry.h).
void checkNumbers(const ClassConfig& cfg)
{
    // refuse appends the key's raw text to the problem, while refusePoint reports the problem
    // alone; both run after index, so line and text find any key whose number or vector was found.
    const auto refuse = [&](const char* key, const std::optional<std::string>& problem) {
        if (problem)
            throw InputError(cfg.file, cfg.line(key), *problem + ", not " + excerpt(*cfg.text(key)));
    };
    const auto refusePoint = [&](const char* key, const std::optional<std::string>& problem) {
        if (problem)
            throw InputError(cfg.file, cfg.line(key), *problem);
    };
    // number and vector throw on a malformed value before any range is checked; a key that is
    // absent is not checked at all.
    if (const auto mass = cfg.number("Mass"))
        refuse("Mass", rangeProblem("Mass", *mass, kMassRange));
    if (const auto size = cfg.number("Size"))
        refuse("Size", rangeProblem("Size", *size, kLengthRange));
    if (const auto fuel = cfg.number("MaxFuel"))
        refuse("MaxFuel", rangeProblem("MaxFuel", *fuel, kMassOrNoneRange));
    if (const auto pmi = cfg.vector("Inertia")) {
        refuse("Inertia", componentsProblem("Inertia", *pmi, kInertiaRange));
        refusePoint("Inertia", inertiaShapeProblem("Inertia", *pmi));
    }
    if (const auto offset = cfg.vector("CameraOffset"))
        refusePoint("CameraOffset", positionProblem("CameraOffset", *offset));
}

}  // namespace

// Keys in the order of their lower-case spelling.
bool keyLess(std::string_view a, std::string_view b)
{
    // Each byte is folded to lower case through unsigned char, since std::tolower of a negative
    // char is undefined; "Mass" equals "mass", and "MaxFuel" sorts after "Mass" because 's' < 'x'.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void ClassConfig::add(std::string_view key, std::string_view value, int lineNo)
{
    // The key is appended first, so the value's start also marks where the key ends: the key spans
    // [key, value) and the value spans [value, valueEnd).
    Entry e{static_cast<std::uint32_t>(text_.size()), 0, 0, lineNo};
    text_.append(key);
    e.value = static_cast<std::uint32_t>(text_.size());
    text_.append(value);
    e.valueEnd = static_cast<std::uint32_t>(text_.size());
    entries_.push_back(e);
}

void ClassConfig::index()
{
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return keyLess(keyOf(a), keyOf(b)); });
    const Entry* twice = nullptr;  // the later of two entries of one key, the earliest such line
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (equalsIgnoreCase(keyOf(entries_[i - 1]), keyOf(entries_[i])) && (!twice || entries_[i].line < twice->line))
            twice = &entries_[i];
    }
    if (twice) {
        // find lands on the first of the equal entries, which the stable sort makes the earliest
        // line of that key.
        const Entry& first = *find(keyOf(*twice));
        throw InputError(file, twice->line, excerpt(keyOf(*twice)) + " is given twice: on line " +
                                                std::to_string(first.line) + " and on line " + std::to_string(twice->line));
    }
}

const ClassConfig::Entry* ClassConfig::find(std::string_view key) const
{
    // The search uses the same case-folded ordering as index, so it is only correct once entries_
    // is sorted.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [&](const Entry& e, std::string_view k) { return keyLess(keyOf(e), k); });
    return it != entries_.end() && equalsIgnoreCase(keyOf(*it), key) ? &*it : nullptr;
}

std::optional<std::string> ClassConfig::text(const std::string& key) const
{
    const Entry* e = find(key);
    if (!e)
        return std::nullopt;
    return std::string(valueOf(*e));
}

int ClassConfig::line(const std::string& key) const
{
    const Entry* e = find(key);
    return e ? e->line : 0;
}

std::vector<std::string> ClassConfig::keys() const
{
    std::vector<std::string> all;
    // After index the keys come out in case-folded order; before it, in the order they were added.
    for (const Entry& e : entries_)
        all.emplace_back(keyOf(e));
    return all;
}

std::optional<double> ClassConfig::number(const std::string& key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    const auto parsed = parseDouble(*value);
    // An absent key gives nullopt; only a present value that does not parse throws, naming the
    // key's line.
    if (!parsed)
        throw InputError(file, line(key), key + " is not a number: " + excerpt(*value));
    return parsed;
}

std::optional<VECTOR3> ClassConfig::vector(const std::string& key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    const auto parsed = parseNumbers(*value, 3);
    if (!parsed)
        throw InputError(file, line(key), key + " needs three numbers: " + excerpt(*value));
    return VECTOR3{(*parsed)[0], (*parsed)[1], (*parsed)[2]};
}

std::string ClassConfig::className() const
{
    // Without a ClassName key the file name without its extension is used:
    // Config/Vessels/Probe.cfg gives Probe.
    return text("ClassName").value_or(file.stem().string());
}

std::optional<std::string> ClassConfig::module() const
{
    return text("Module");
}

ClassConfig readClassConfig(const std::filesystem::path& file)
{
    return guardedRead(file, "class configuration", [&] {
        std::ifstream in = openInputFile(file, "class configuration");
        return readClassConfig(in, file);
    });
}

ClassConfig readClassConfig(std::istream& in, const std::filesystem::path& file)
{
    ClassConfig cfg;
    cfg.file = file;
    InputLines lines(in, file);
    std::string raw;
    int lineNo = 0;
    bool inDockList = false;
    while (lines.next(raw)) {
        lineNo = lines.lineNumber();
        const std::string_view line = trim(stripComment(raw));
        if (line.empty())
            continue;
        // Inside a dock block, every line but END_DOCKLIST must be a dock line; a Key = Value line
        // there is refused by parseDockLine.
        if (inDockList) {
            if (equalsIgnoreCase(line, "END_DOCKLIST"))
                inDockList = false;
            else
                cfg.docks.push_back(parseDockLine(file, lineNo, line, cfg.docks.size()));
            continue;
        }
        if (equalsIgnoreCase(line, "BEGIN_DOCKLIST")) {
            inDockList = true;
            continue;
        }
        // Only the first '=' splits the line, so a value may itself contain '='.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            throw InputError(file, lineNo, "expected 'Key = Value', found " + excerpt(line));
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty())
            throw InputError(file, lineNo, "a line has a value but no key");
        cfg.add(key, singleSpaced(line.substr(eq + 1)), lineNo);
    }
    // bad() is tested rather than fail(), because reaching the end of the file sets failbit as
    // well.
    if (in.bad())
        throw InputError(file, "read error");
    // lineNo holds the number of the last line read, so an unclosed block is reported at the end
    // of the file.
    if (inDockList)
        throw InputError(file, lineNo, "BEGIN_DOCKLIST without END_DOCKLIST");
    // index must come before checkNumbers: the checks look keys up through find, which needs the
    // sorted entries.
    cfg.index();
    checkNumbers(cfg);
    return cfg;
}

std::filesystem::path findClassConfig(const std::filesystem::path& root, const std::string& className)
{
    const auto relative = relativeName(className);
    if (!relative)
        throw InputError(root / "Config" / "Vessels", excerpt(className) + " is not a valid vessel class name");
    const std::filesystem::path name = relative->string() + ".cfg";
    const std::filesystem::path inVessels = root / "Config" / "Vessels" / name, inConfig = root / "Config" / name;
    // Config/Vessels is tried before Config; when neither exists, the error names the first path
    // and mentions the second.
    for (const auto& candidate : {inVessels, inConfig}) {
        // Anything there is taken, so that a folder in its place is reported as such.
        if (std::filesystem::exists(candidate))
            return candidate;
    }
    throw InputError(inVessels, "no such file (nor " + inConfig.string() + "), so no configuration for vessel class " +
                                    excerpt(className));
}

}  // namespace sim
