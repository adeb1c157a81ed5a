// Reading scenario files.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "sim/physics/earth.h"
#include "sim/base/errors.h"
#include "sim/base/input_file.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/action_words.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

// Resource, thruster and port numbers are ints: a larger number is an error, not another index.
constexpr long kMaxIndex = std::numeric_limits<int>::max();

// Reads one scenario text from a single stream, block by block. It counts lines as it goes, so
// that every fail() blames the line just read. It remembers the blocks and vessel names already
// seen, so that a repeat is refused. read() consumes the stream, so a second call finds no lines
// and reports no vessels.
class Reader {
public:
    // size_ is initialised from `text` before in_ takes it, which works only because size_ is
    // declared before in_. Reordering the fields would read the moved-from string.
    Reader(std::string text, std::filesystem::path file)
        : size_(text.size()), in_(std::move(text)), file_(std::move(file))
    {
    }

    // Each top-level line must be a lone block keyword. The block's reader consumes lines up to
    // its END_ marker. Throws InputError on the first problem, and when no vessel was read.
    Scenario read();

private:
    // Skips lines that are blank or start with ';' once trimmed. The view handed back points into
    // raw_, so it is valid only until the next line is read.
    bool next(std::string_view& line);
    // Blames lineNo_, the last line read. Checks that must blame a block's start or a vessel's
    // header throw InputError themselves.
    [[noreturn]] void fail(const std::string& problem) const { throw InputError(file_, lineNo_, problem); }
    VECTOR3 vector3(std::string_view rest, const char* key) const;
    VECTOR3 bounded(std::string_view rest, const char* key, double limit, const char* unit) const;
    double number(std::string_view word, const char* what) const;

    void readDescription(Scenario& s);
    void readEnvironment(Scenario& s);
    void readFocus(Scenario& s);
    void readCamera(Scenario& s);
    void readShips(Scenario& s);
    void readVessel(Scenario& s, std::string_view header);
    void readActions(Scenario& s);
    void readLevels(std::string_view rest, std::vector<std::pair<int, double>>& out, const char* key) const;
    void readDockInfo(std::string_view rest, ScenarioVessel& v) const;

    std::size_t size_;  // of the text [bytes]
    std::istringstream in_;
    std::filesystem::path file_;
    // The line last read, without its CRs; every view from next() points into it.
    std::string raw_;
    int lineNo_ = 0;
    // A keyword emplaced a second time is refused by read(). The stored line lets the message
    // point at the first occurrence.
    std::map<std::string, int, std::less<>> blocks_;  // each block read so far, and its line
    std::unordered_set<std::string> vesselNames_;   // of the vessels read so far: a second is refused
};

// The first word of a line and the rest, trimmed.
std::pair<std::string_view, std::string_view> keyAndRest(std::string_view line)
{
    // Only a space or a tab ends the key. For example, "RPOS 1 2 3" gives key "RPOS" and rest "1 2
    // 3". A line with no blank is all key, with an empty rest.
    const auto space = line.find_first_of(" \t");
    if (space == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, space), trim(line.substr(space))};
}

bool next(std::istringstream& in, std::string& raw, int& lineNo)
{
    if (!std::getline(in, raw))
        return false;
    if (++lineNo == 1)
        dropByteOrderMark(raw);
    while (!raw.empty() && raw.back() == '\r')  // the line end of a CRLF file, and stray CRs before it
        raw.pop_back();
    return true;
}

}  // namespace

bool Reader::next(std::string_view& line)
{
    // Qualified with sim:: because the member next() hides the free function of the same name.
    while (sim::next(in_, raw_, lineNo_)) {
        line = trim(raw_);
        if (!line.empty() && line.front() != ';')
            return true;
    }
    return false;
}

double Reader::number(std::string_view word, const char* what) const
{
    const auto v = parseDouble(word);
    if (!v)
        fail(std::string(what) + " is not a number: " + excerpt(word));
    return *v;
}

VECTOR3 Reader::vector3(std::string_view rest, const char* key) const
{
    const auto v = parseNumbers(rest, 3);
    if (!v)
        fail(std::string(key) + " needs three numbers, found " + excerpt(rest));
    return {(*v)[0], (*v)[1], (*v)[2]};
}

// A vector whose length is at most `limit`: larger ones are typing errors, not states.
VECTOR3 Reader::bounded(std::string_view rest, const char* key, double limit, const char* unit) const
{
    const VECTOR3 v = vector3(rest, key);
    // Written as a negated <= so that a NaN length, which compares false with everything, is
    // refused as well.
    if (!(length(v) <= limit)) {
        std::ostringstream why;
        why << key << " of length " << length(v) << " " << unit << " is beyond " << limit << " " << unit;
        fail(why.str());
    }
    return v;
}

Scenario Reader::read()
{
    Scenario s;
    s.file = file_;
    std::string_view line;
    while (next(line)) {
        const auto [key, rest] = keyAndRest(line);
        // "BEGIN_SHIPS extra" is refused: a block keyword stands alone on its line.
        if (!rest.empty())
            fail("expected a block, found " + excerpt(line));
        // The block is recorded before it is read, so a block that fails part-way still counts as
        // seen.
        if (const auto [first, added] = blocks_.emplace(std::string(key), lineNo_); !added)
            fail("a second " + std::string(key) + " block (the first is at line " + std::to_string(first->second) +
                 ")");
        if (key == "BEGIN_DESC")
            readDescription(s);
        else if (key == "BEGIN_ENVIRONMENT")
            readEnvironment(s);
        else if (key == "BEGIN_FOCUS")
            readFocus(s);
        else if (key == "BEGIN_CAMERA")
            readCamera(s);
        else if (key == "BEGIN_SHIPS")
            readShips(s);
        else if (key == "BEGIN_ACTIONS")
            readActions(s);
        else
            fail("unknown block " + excerpt(key));
    }
    // No line number is given, since no single line is at fault.
    if (s.vessels.empty())
        throw InputError(file_, "the scenario has no vessels (BEGIN_SHIPS)");
    return s;
}

void Reader::readDescription(Scenario& s)
{
    const int start = lineNo_;
    // Lines are kept verbatim, each with "\n" appended. Only a line that trims to END_DESC ends
    // the block, so a description cannot contain that line.
    while (sim::next(in_, raw_, lineNo_)) {
        if (trim(raw_) == "END_DESC")
            return;
        s.description += raw_ + "\n";
    }
    throw InputError(file_, start, "BEGIN_DESC without END_DESC");
}

void Reader::readEnvironment(Scenario& s)
{
    const int start = lineNo_;
    // Tracked per block: a key may appear at most once inside it.
    std::set<std::string> seen;
    std::string_view line;
    while (next(line)) {
        if (line == "END_ENVIRONMENT")
            return;
        const auto [key, rest] = keyAndRest(line);
        if (!seen.insert(std::string(key)).second)
            fail(shownText(key, kExcerptLength, NonAscii::Escaped) + " appears twice in BEGIN_ENVIRONMENT");
        if (key == "System") {
            if (rest != "Earth" && rest != "Sol")
                fail("the headless host simulates Earth alone: System is Earth or Sol (of which only Earth is "
                     "simulated), not " + excerpt(rest));
            s.system = std::string(rest);
        } else if (key == "Date") {
            const auto words = splitWords(rest);
            // For example, "Date MJD 51544.5" splits into {"MJD", "51544.5"}, and the second word
            // becomes s.mjd.
            if (words.size() != 2 || words[0] != "MJD")
                fail("expected 'Date MJD <mjd>'");
            s.mjd = number(words[1], "the date");
        } else {
            fail("unknown key " + excerpt(key) + " in BEGIN_ENVIRONMENT");
        }
    }
    throw InputError(file_, start, "BEGIN_ENVIRONMENT without END_ENVIRONMENT");
}

void Reader::readFocus(Scenario& s)
{
    const int start = lineNo_;
    std::string_view line;
    while (next(line)) {
        if (line == "END_FOCUS")
            return;
        const auto [key, rest] = keyAndRest(line);
        if (key != "Ship" || rest.empty())
            fail("expected 'Ship <name>' in BEGIN_FOCUS");
        // focusLine 0 means no focus ship has been given yet, since lines count from 1.
        // checkDocking later uses this line to blame an unknown focus name.
        if (s.focusLine != 0)
            fail("a second focus ship (the first is at line " + std::to_string(s.focusLine) + ")");
        s.focus = std::string(rest);
        s.focusLine = lineNo_;
    }
    throw InputError(file_, start, "BEGIN_FOCUS without END_FOCUS");
}

void Reader::readCamera(Scenario& s)
{
    const int start = lineNo_;
    std::string_view line;
    // Set even when the block is empty. Follow and Position may both appear; whichever comes later
    // decides `follow`.
    s.camera.given = true;
    while (next(line)) {
        if (line == "END_CAMERA")
            return;
        const auto [key, rest] = keyAndRest(line);
        if (key == "Follow") {
            s.camera.follow = true;
            s.camera.offset = vector3(rest, "Follow");
        } else if (key == "Position") {
            s.camera.follow = false;
            s.camera.position = vector3(rest, "Position");
        } else {
            fail("unknown key " + excerpt(key) + " in BEGIN_CAMERA");
        }
    }
    throw InputError(file_, start, "BEGIN_CAMERA without END_CAMERA");
}

void Reader::readShips(Scenario& s)
{
    const int start = lineNo_;
    std::string_view line;
    while (next(line)) {
        if (line == "END_SHIPS")
            return;
        // Every significant line inside BEGIN_SHIPS is a vessel header. readVessel consumes lines
        // through that vessel's END.
        readVessel(s, line);
    }
    throw InputError(file_, start, "BEGIN_SHIPS without END_SHIPS");
}

void Reader::readVessel(Scenario& s, std::string_view header)
{
    ScenarioVessel v;
    v.line = lineNo_;
    // "Probe:Lander" gives name Probe and class Lander. A header without a colon uses the name as
    // its class. "Probe:" leaves an empty class and is refused. splitWords refuses a header that
    // contains blanks.
    const auto colon = header.find(':');
    v.name = std::string(colon == std::string_view::npos ? header : header.substr(0, colon));
    v.className = colon == std::string_view::npos ? v.name : std::string(header.substr(colon + 1));
    if (v.name.empty() || v.className.empty() || splitWords(header).size() != 1)
        fail("expected a vessel 'Name:ClassName', found " + excerpt(header));
    if (!vesselNames_.insert(v.name).second)  // without a search through those before
        fail("a second vessel named " + excerpt(v.name));

    std::set<std::string> seen;
    std::string_view line;
    while (next(line)) {
        if (line == "END") {
            // Checked only at END. The error names the header line, because no single line is
            // missing.
            for (const char* needed : {"RPOS", "RVEL"}) {
                if (!seen.count(needed))
                    throw InputError(file_, v.line, "vessel " + excerpt(v.name) + " has no " + needed +
                                                        ": an orbiting vessel needs RPOS and RVEL");
            }
            s.vessels.push_back(std::move(v));
            return;
        }
        const auto [key, rest] = keyAndRest(line);
        if (!seen.insert(std::string(key)).second)
            fail(shownText(key, kExcerptLength, NonAscii::Escaped) + " appears twice for " + excerpt(v.name));
        if (key == "STATUS") {
            const auto words = splitWords(rest);
            // This first test gives a specific message when another body is named. The second test
            // then demands the exact text "Orbiting Earth".
            if (words.size() == 2 && words[0] == "Orbiting" && words[1] != "Earth")
                fail("the headless host simulates Earth alone, not " + excerpt(words[1]));
            if (singleSpaced(rest) != "Orbiting Earth")
                fail("only 'STATUS Orbiting Earth' is supported, found " + excerpt(rest));
        } else if (key == "RPOS") {
            v.rpos = bounded(rest, "RPOS", kMaxPositionRadius, "m");
            // Applied after the length bound. A position shorter than earth::radius lies inside
            // the Earth.
            if (length(v.rpos) < earth::radius) {
                std::ostringstream why;
                why << "RPOS is " << length(v.rpos) / 1000.0 << " km from the Earth's centre, below its surface ("
                    << earth::radius / 1000.0 << " km)";
                fail(why.str());
            }
        } else if (key == "RVEL") {
            v.rvel = bounded(rest, "RVEL", kMaxSpeed, "m/s");
        } else if (key == "AROT") {
            v.arot = vector3(rest, "AROT");
            for (const double angle : {v.arot.x, v.arot.y, v.arot.z}) {
                // The negated comparison also refuses NaN angles.
                if (!(std::abs(angle) <= kMaxAttitudeAngle))
                    fail("AROT angles are within -360..360 degrees");
            }
        } else if (key == "VROT") {
            v.vrot = bounded(rest, "VROT", kMaxSpinRate, "deg/s");
        } else if (key == "PRPLEVEL") {
            // The line is stored so that later checks on the levels can blame it.
            v.propellantLine = lineNo_;
            readLevels(rest, v.propellantLevels, "PRPLEVEL");
        } else if (key == "THLEVEL") {
            v.thrusterLine = lineNo_;
            readLevels(rest, v.thrusterLevels, "THLEVEL");
        } else if (key == "DOCKINFO") {
            readDockInfo(rest, v);
        } else {
            fail("unknown key " + excerpt(key) + " for vessel " + excerpt(v.name));
        }
    }
    throw InputError(file_, v.line, "vessel " + excerpt(v.name) + " has no END");
}

void Reader::readLevels(std::string_view rest, std::vector<std::pair<int, double>>& out, const char* key) const
{
    for (const auto item : splitWords(rest)) {
        const auto colon = item.find(':');
        // "0:0.75" gives index 0 and level 0.75. An item with no colon, such as "3", gets neither
        // value and is refused below.
        const auto index = colon == std::string_view::npos ? std::nullopt : parseInt(item.substr(0, colon));
        const auto level = colon == std::string_view::npos ? std::nullopt : parseDouble(item.substr(colon + 1));
        // The index is checked against kMaxIndex before the cast to int, so the cast cannot
        // overflow.
        if (!index || !level || *index < 0 || *index > kMaxIndex || *level < 0.0 || *level > 1.0)
            fail(std::string(key) + " entries are 'index:level' with a level 0..1, found " + excerpt(item));
        out.emplace_back(static_cast<int>(*index), *level);
    }
    // `seen` refuses a second PRPLEVEL or THLEVEL, so `out` starts empty here. An empty `out`
    // therefore means the line had no entries.
    if (out.empty())
        fail(std::string(key) + " has no entries");
}

void Reader::readDockInfo(std::string_view rest, ScenarioVessel& v) const
{
    for (const auto item : splitWords(rest)) {
        const auto colon = item.find(':');
        const auto comma = item.find(',');
        // "1:0,Station" has its colon at 1 and its comma at 3: port 1, mate port 0, mate
        // "Station". A comma before the colon, as in "1,Station:0", is refused.
        if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon)
            fail("DOCKINFO entries are 'port:matePort,MateName', found " + excerpt(item));
        const auto port = parseInt(item.substr(0, colon));
        const auto matePort = parseInt(item.substr(colon + 1, comma - colon - 1));
        const std::string mate(item.substr(comma + 1));
        if (!port || !matePort || *port < 0 || *matePort < 0 || *port > kMaxIndex || *matePort > kMaxIndex ||
            mate.empty())
            fail("DOCKINFO entries are 'port:matePort,MateName', found " + excerpt(item));
        // Each entry keeps its own line, so checkDocking can blame that entry.
        v.docks.push_back({static_cast<int>(*port), static_cast<int>(*matePort), mate, lineNo_});
    }
    if (v.docks.empty())
        fail("DOCKINFO has no entries");
}

// The shortest action line, "0 end" and its line end [bytes]: the text left holds at most
// one action for each of these.
constexpr std::size_t kShortestActionLine = 6;

void Reader::readActions(Scenario& s)
{
    const int start = lineNo_;
    // Room for every action the rest of the text could hold, taken at once, so that the list
    // never holds itself twice while it grows; given back when much of it stayed unused.
    // One action a line at most, and one for each shortest action line the text has room for.
    const auto at = static_cast<std::size_t>(std::max<std::streamoff>(0, in_.tellg()));
    const std::string_view rest = in_.view().substr(std::min(at, size_));
    // Adds one for a last line with no newline after it.
    const auto lines = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1;
    // Example: 60 bytes left with 3 newlines gives min(4, 60 / 6 + 1 = 11) = 4 slots.
    s.actions.reserve(s.actions.size() + std::min(lines, rest.size() / kShortestActionLine + 1));
    std::string_view line;
    while (next(line)) {
        if (line == "END_ACTIONS") {
            // Example: 4 slots reserved and 1 used, and 4 > 2, so the spare room is given back.
            if (s.actions.capacity() > 2 * s.actions.size())
                s.actions.shrink_to_fit();
            return;
        }
        // splitQuoted yields nothing when quotes are unbalanced; otherwise it gives the words with
        // quoted groups kept together.
        const auto words = splitQuoted(line);
        if (!words)
            fail("unbalanced quotes in " + excerpt(line));
        if (words->size() < 2)
            fail("an action is '<time> <action> [arguments]', found " + excerpt(line));
        ScenarioAction a;
        a.line = lineNo_;
        a.time = number((*words)[0], "the action's time");
        if (a.time < 0.0)
            fail("an action at a negative time (" + excerpt((*words)[0]) + " s)");
        if (a.time > kMaxTime)
            fail("an action's time is at most " + std::to_string(static_cast<long long>(kMaxTime)) + " s, not " +
                 excerpt((*words)[0]));
        // Equal times are allowed and keep their file order. ScenarioRun binary-searches these
        // times and runs the actions in sequence.
        if (!s.actions.empty() && a.time < s.actions.back().time)
            fail("actions must come in time order");
        // parseAction receives the words after the time. It fills `a` and returns "" on success,
        // or else the problem to report.
        if (const std::string problem = parseAction(a, std::span(*words).subspan(1)); !problem.empty())
            fail(problem);
        s.actions.push_back(std::move(a));
    }
    throw InputError(file_, start, "BEGIN_ACTIONS without END_ACTIONS");
}

// Linear search returning the first match. The reader has already refused duplicate names, so at
// most one vessel matches.
const ScenarioVessel* Scenario::findVessel(const std::string& name) const
{
    for (const auto& v : vessels) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

namespace {

// Every DOCKINFO entry must be confirmed by the mate's own entry. The vessels are found by
// name through an index, in time linear in the vessels.
void checkDocking(const Scenario& s)
{
    // The keys view the vessels' own names, so the index is valid only while `s` is unchanged.
    std::unordered_map<std::string_view, const ScenarioVessel*> byName;
    byName.reserve(s.vessels.size());
    for (const auto& v : s.vessels)
        byName.emplace(v.name, &v);
    const auto find = [&](const std::string& name) {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    };
    for (const auto& v : s.vessels) {
        for (const auto& d : v.docks) {
            const ScenarioVessel* mate = find(d.mate);
            if (!mate)
                throw InputError(s.file, d.line, "DOCKINFO of " + excerpt(v.name) +
                                                 " names no vessel " + excerpt(d.mate));
            // Example: if A has "1:0,B", then B must hold "0:1,A". The ports are swapped and the
            // mate is named back.
            const bool confirmed = std::any_of(mate->docks.begin(), mate->docks.end(), [&](const auto& m) {
                return m.port == d.matePort && m.matePort == d.port && m.mate == v.name;
            });
            if (!confirmed)
                throw InputError(s.file, d.line,
                                 excerpt(v.name) + " port " + std::to_string(d.port) + " docks to " + excerpt(d.mate) + " port " +
                                     std::to_string(d.matePort) + ", which " + excerpt(d.mate) + " does not confirm");
        }
    }
    // Checked here, after the whole read, because the focus may name a vessel that is declared
    // later in the file.
    if (!s.focus.empty() && !find(s.focus))
        throw InputError(s.file, s.focusLine, "the focus ship " + excerpt(s.focus) + " is not in the scenario");
}

}  // namespace

Scenario parseScenario(std::string text, const std::filesystem::path& file)
{
    // Docking is checked only once the whole text has been read, because an entry may name a
    // vessel that appears further on.
    Scenario s = Reader(std::move(text), file).read();
    checkDocking(s);
    return s;
}

Scenario readScenario(const std::filesystem::path& file)
{
    return guardedRead(file, "scenario", [&] { return parseScenario(readInputText(file, "scenario"), file); });
}

}  // namespace sim
