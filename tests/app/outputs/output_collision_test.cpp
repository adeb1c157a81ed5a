// Output paths that would replace what the run reads or writes otherwise, names that
// cannot be written whole, and files replaced as they were: each case runs the program in
// a scratch folder and checks its exit, its message, and every file around it afterwards.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program.h"
#include "tests/support/test_tree.h"

namespace {

using testing_support::readFile;

namespace fs = std::filesystem;

// The program with `args` (each one word) in the folder `dir`.
ProgramResult runIn(const fs::path& dir, const std::vector<std::string>& args)
{
    // Each argument is quoted on its own by shellWord, so an empty string, a space or a quote
    // still reaches the program as exactly one word. The leading cd makes relative paths in the
    // arguments resolve from dir.
    std::string line;
    for (const std::string& a : args)
        line += " " + shellWord(a);
    return runProgramWithEnv("cd " + shellWord(dir.string()) + " &&", line);
}

unsigned modeOf(const fs::path& file)
{
    // Keeps only the low twelve bits of st_mode (set-user-ID, set-group-ID, sticky and the three
    // rwx triples) and drops the file-type bits, so a regular file with st_mode 0100640 reads as
    // 0640. When stat fails the result is 0, the same as for a file with mode 0000.
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Temporary files left anywhere below `dir`.
std::vector<fs::path> leftovers(const fs::path& dir)
{
    std::vector<fs::path> found;
    // Any entry whose name contains ".tmp-" counts, at any depth and whether it is a file, a
    // folder or a link. Comparing the result with an empty vector makes gtest print every leftover
    // path.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

std::string shadeBurn()
{
    // Read from the build tree on each call, so every case writes its own fresh copy into its own
    // scratch folder.
    return readFile(testing_support::buildTree() / "Scenarios" / "QRM" / "shade-burn.scn");
}

// Each of these is combined below with every spelling of the scenario's name.
const char* const kOptions[] = {"--csv", "--plot", "--save"};

// A case's name as a test's name: letters, digits and underscores.
std::string identifier(std::string text)
{
    // Every byte that is not a letter or digit becomes '_', so "a hard link to a class
    // configuration" becomes "a_hard_link_to_a_class_configuration". The cast to unsigned char
    // keeps isalnum defined for bytes above 127.
    for (char& ch : text)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return text;
}

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& p)
{
    // Shared by the SharedFile, NameCase and LinkCase tables. Two cases whose what texts differ
    // only in spaces or punctuation would end with the same name.
    return identifier(p.param.what);
}

// -- Every output option, naming the scenario being run by every spelling ------------

struct Spelling {
    const char* what;
    std::string path;  // from the scratch folder, where the program runs; @ is the folder's own name
};

void PrintTo(const Spelling& s, std::ostream* os)
{
    *os << s.what;
}

// The scratch folder with the scenario `in.scn`, other names of it (a symbolic link, a
// link to that link, a link from a subfolder, a hard link), and a link to the folder.
struct ScenarioWithOtherNames {
    ScenarioWithOtherNames()
    {
        // The scenario is written first because every other name refers to it. link.scn holds
        // "in.scn" and chain.scn holds "link.scn". sub/up.scn holds "../in.scn", with each link
        // resolved from its own folder. hard.scn shares the file itself, raising its link count to
        // 2. here holds ".", so here/in.scn is in.scn again.
        scenario = tree.write("in.scn", shadeBurn());
        fs::create_directories(tree.path() / "sub");
        fs::create_symlink("in.scn", tree.path() / "link.scn");
        fs::create_symlink("link.scn", tree.path() / "chain.scn");
        fs::create_symlink("../in.scn", tree.path() / "sub" / "up.scn");
        fs::create_hard_link(scenario, tree.path() / "hard.scn");
        fs::create_directory_symlink(".", tree.path() / "here");
    }
    testing_support::ScratchTree tree;
    // The absolute path of in.scn, used to read its contents and its link count after the run.
    fs::path scenario;
};

using Collision = std::tuple<const char*, Spelling>;

std::string collisionName(const testing::TestParamInfo<Collision>& p)
{
    // option + 2 skips the leading "--", so "--save" with the "hard_link" spelling becomes
    // "save_hard_link". Every spelling's what is already letters and underscores, so no call to
    // identifier is needed.
    return std::string(std::get<0>(p.param) + 2) + "_" + std::get<1>(p.param).what;
}

class OutputOntoScenario : public testing::TestWithParam<Collision> {};

TEST_P(OutputOntoScenario, IsRefusedBeforeTheRunAndTheScenarioStays)
{
    const auto& [option, spelling] = GetParam();
    ScenarioWithOtherNames s;
    std::string path = spelling.path;
    // Only the first '@' is replaced, and by the scratch folder's own name rather than its whole
    // path, so "../@/in.scn" steps out of the folder and back into it.
    if (const auto at = path.find('@'); at != std::string::npos)
        path.replace(at, 1, s.tree.path().filename().string());
    const std::string before = readFile(s.scenario);

    // Run from the scratch folder, so every relative spelling resolves beside in.scn.
    const ProgramResult r = runIn(s.tree.path(), {"run", "in.scn", "--until", "5", option, path});

    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The message repeats the option and the path as typed, not as resolved.
    EXPECT_NE(r.output.find(std::string(option) + " " + path + ": is the scenario being run"), std::string::npos)
        << r.output;
    EXPECT_EQ(readFile(s.scenario), before);
    EXPECT_TRUE(fs::is_symlink(s.tree.path() / "link.scn"));
    EXPECT_TRUE(fs::is_symlink(s.tree.path() / "chain.scn"));
    // If the scenario had been replaced by a new file under its name, the symbolic links would
    // still resolve, but this count would fall from 2 to 1. So the count shows the file itself was
    // left alone.
    EXPECT_EQ(fs::hard_link_count(s.scenario), 2u);
    EXPECT_EQ(leftovers(s.tree.path()), std::vector<fs::path>{});
}

// testing::Combine pairs each of the three options with each of the ten spellings, giving thirty
// cases named by collisionName.
INSTANTIATE_TEST_SUITE_P(
    EveryOptionAndSpelling, OutputOntoScenario,
    testing::Combine(testing::ValuesIn(kOptions),
                     testing::Values(Spelling{"plain", "in.scn"}, Spelling{"dot", "./in.scn"},
                                     Spelling{"parent", "../@/in.scn"}, Spelling{"subfolder_and_back", "sub/../in.scn"},
                                     Spelling{"doubled_separator", ".//in.scn"},
                                     Spelling{"symbolic_link", "link.scn"}, Spelling{"link_to_a_link", "chain.scn"},
                                     Spelling{"relative_link_in_a_subfolder", "sub/up.scn"},
                                     Spelling{"linked_folder", "here/in.scn"}, Spelling{"hard_link", "hard.scn"})),
    collisionName);

// The interactive view's --save is checked the same way, before it takes the terminal.
TEST(OutputOntoScenario, InteractiveSaveOptionIsRefusedToo)
{
    ScenarioWithOtherNames s;
    const std::string before = readFile(s.scenario);
    // Three spellings are tried: the plain name, a link reached through "./" and a hard link. The
    // scenario's contents are compared once, after all three runs.
    for (const char* path : {"in.scn", "./link.scn", "hard.scn"}) {
        const ProgramResult r = runIn(s.tree.path(), {"interactive", "in.scn", "--save", path});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("--save ") + path + ": is the scenario being run"), std::string::npos)
            << r.output;
    }
    EXPECT_EQ(readFile(s.scenario), before);
}

// -- Two outputs of one run naming one file ------------------------------------------

struct SharedFile {
    const char* what;
    std::vector<std::string> options;  // @ is the scratch folder's own name, # its whole path
    std::string message;
};

void PrintTo(const SharedFile& c, std::ostream* os)
{
    *os << c.what;
}

class OutputsSharingAFile : public testing::TestWithParam<SharedFile> {};

TEST_P(OutputsSharingAFile, AreRefusedAndTheEarlierFileStays)
{
    const SharedFile& c = GetParam();
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    const auto file = tree.write("a.csv", "an earlier file\n");
    // a.csv gets a symbolic link and a hard link, raising its link count to 2. nlink.csv dangles
    // until something creates new.csv, so the later check that new.csv is absent shows nothing was
    // written through it.
    fs::create_directories(tree.path() / "sub");
    fs::create_symlink("a.csv", tree.path() / "alink.csv");
    fs::create_hard_link(file, tree.path() / "ahard.csv");
    fs::create_symlink("new.csv", tree.path() / "nlink.csv");  // leads to a file not there yet

    std::vector<std::string> args{"run", "in.scn", "--until", "5"};
    // o is taken by value so its placeholders can be replaced in the copy. Only the first '@' (the
    // folder's own name) and the first '#' (its whole path) in each option are replaced.
    for (std::string o : c.options) {
        if (const auto at = o.find('@'); at != std::string::npos)
            o.replace(at, 1, tree.path().filename().string());
        if (const auto at = o.find('#'); at != std::string::npos)
            o.replace(at, 1, tree.path().string());
        args.push_back(o);
    }
    const ProgramResult r = runIn(tree.path(), args);

    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The message only has to appear somewhere in the combined stdout and stderr.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // Whatever the pair, the earlier a.csv keeps its contents and no temporary is left anywhere
    // below the folder.
    EXPECT_EQ(readFile(file), "an earlier file\n");
    EXPECT_FALSE(fs::exists(tree.path() / "new.csv"));
    EXPECT_EQ(leftovers(tree.path()), std::vector<fs::path>{});
}

// In these expectations, the option later in the order --save, --csv, --plot is the one named, set
// against the earlier one, whatever their order on the command line. In "dot", --csv comes first,
// yet the message is "--csv a.csv: is also the file of --save". In "parent folder and absolute",
// only the tail is checked, because the absolute path varies.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputsSharingAFile,
    testing::Values(
        SharedFile{"dot", {"--csv", "a.csv", "--save", "./a.csv"}, "--csv a.csv: is also the file of --save"},
        SharedFile{"subfolder and back", {"--csv", "sub/../a.csv", "--plot", "a.csv"},
                   "--plot a.csv: is also the file of --csv"},
        SharedFile{"parent folder and absolute", {"--save", "../@/a.csv", "--csv", "#/a.csv"},
                   ": is also the file of --save"},
        SharedFile{"symbolic link", {"--save", "a.csv", "--csv", "alink.csv"},
                   "--csv alink.csv: is also the file of --save"},
        SharedFile{"hard link", {"--save", "a.csv", "--plot", "ahard.csv"},
                   "--plot ahard.csv: is also the file of --save"},
        SharedFile{"a link to a file not yet there", {"--save", "nlink.csv", "--csv", "new.csv"},
                   "--csv new.csv: is also the file of --save"},
        SharedFile{"all three, the last two one file", {"--save", "s.scn", "--csv", "a.csv", "--plot", "./sub/../alink.csv"},
                   "--plot ./sub/../alink.csv: is also the file of --csv"}),
    caseName<SharedFile>);

// -- Names that cannot be written whole, and the installation's own files ------------

struct NameCase {
    const char* what;
    // The whole command line after the program name. '@' becomes the scratch folder's full path,
    // and with --root that makes the folder the installation.
    std::vector<std::string> args;  // after the program; @ is the scratch installation
    // 2 in the empty-name cases, 1 in every other case.
    int exitCode;
    std::string message;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.what;
}

class OutputNames : public testing::TestWithParam<NameCase> {};

// A scratch installation with the files a run reads (a class configuration, the plug-in
// list, a mesh, a module): none of them may be replaced, nor anything written among them.
TEST_P(OutputNames, AreRefusedBeforeTheRunWritingNothing)
{
    const NameCase& c = GetParam();
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    // Each copied file keeps its path under the scratch folder, which the --root cases then treat
    // as the installation. hard.cfg is a second name of the class configuration, outside Config/.
    for (const char* file : {"Config/Vessels/QRM_Shade.cfg", "Config/Plugins.cfg", "Meshes/qrm-catcher.msh",
                             "Modules/QRM_Shade.so"})
        tree.copyFromBuild(file);
    fs::create_hard_link(tree.path() / "Config/Vessels/QRM_Shade.cfg", tree.path() / "hard.cfg");
    const auto before = readFile(tree.path() / "Config/Vessels/QRM_Shade.cfg");
    std::vector<std::string> args;
    for (std::string a : c.args) {
        if (const auto at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, tree.path().string());
        args.push_back(a);
    }
    // The list of paths is taken after the setup and again after the run. Both are sorted because
    // recursive_directory_iterator gives no fixed order. Equal lists mean no file was created or
    // removed, temporaries included.
    std::vector<fs::path> filesBefore;
    for (const auto& e : fs::recursive_directory_iterator(tree.path()))
        filesBefore.push_back(e.path());

    const ProgramResult r = runIn(tree.path(), args);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // Contents are compared for the class configuration only; the other inputs are covered by the
    // path lists.
    EXPECT_EQ(readFile(tree.path() / "Config/Vessels/QRM_Shade.cfg"), before);
    std::vector<fs::path> filesAfter;
    for (const auto& e : fs::recursive_directory_iterator(tree.path()))
        filesAfter.push_back(e.path());
    std::sort(filesBefore.begin(), filesBefore.end());
    std::sort(filesAfter.begin(), filesAfter.end());
    EXPECT_EQ(filesAfter, filesBefore) << "a file was written";
}

// The longest name a file may have in the scratch folders.
const std::string kLongestName(static_cast<std::size_t>(::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX)),
                               'n');
// Legal alone, but its temporary ".NAME.tmp-PID-N" would be over the limit.
const std::string kTooLongForItsTemporary = kLongestName.substr(0, kLongestName.size() - 8);

// The temporary's name adds at least nine characters to NAME: the leading ".", ".tmp-" (five), one
// or more PID digits, "-" and one or more digits of N. With a limit of 255, a name of 247 gives at
// least 256, over the limit, and the longest name is over by more. "longer than a name may be" is
// two past the limit itself. Empty names exit with 2; every other case exits with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputNames,
    testing::Values(
        NameCase{"empty --csv", {"run", "in.scn", "--csv", ""}, 2, "--csv: the file name is empty"},
        NameCase{"empty --plot", {"run", "in.scn", "--plot", ""}, 2, "--plot: the file name is empty"},
        NameCase{"empty --save", {"run", "in.scn", "--save", ""}, 2, "--save: the file name is empty"},
        NameCase{"empty interactive --save", {"interactive", "in.scn", "--save", ""}, 2,
                 "--save: the file name is empty"},
        NameCase{"too long for its temporary", {"run", "in.scn", "--csv", kTooLongForItsTemporary}, 1,
                 ": the name is too long for the temporary file written beside it"},
        NameCase{"the longest name, too long for its temporary", {"run", "in.scn", "--save", kLongestName}, 1,
                 ": the name is too long for the temporary file written beside it"},
        NameCase{"longer than a name may be", {"run", "in.scn", "--plot", kLongestName + "nn"}, 1,
                 " a name may have in ."},
        NameCase{"a folder's name", {"run", "in.scn", "--csv", "Config/."}, 1, "--csv Config/.: is a folder"},
        NameCase{"a class configuration", {"--root", "@", "run", "in.scn", "--csv", "Config/Vessels/QRM_Shade.cfg"}, 1,
                 "is in the installation's Config/ folder"},
        NameCase{"the plug-in list", {"--root", "@", "run", "in.scn", "--save", "./Config/../Config/Plugins.cfg"}, 1,
                 "is in the installation's Config/ folder"},
        NameCase{"a mesh", {"--root", "@", "run", "in.scn", "--plot", "@/Meshes/qrm-catcher.msh"}, 1,
                 "is in the installation's Meshes/ folder"},
        NameCase{"a module", {"--root", "@", "run", "in.scn", "--csv", "Modules/QRM_Shade.so"}, 1,
                 "is in the installation's Modules/ folder"},
        NameCase{"a new file among the configurations", {"--root", "@", "run", "in.scn", "--csv", "Config/new.csv"}, 1,
                 "is in the installation's Config/ folder"},
        NameCase{"a hard link to a class configuration", {"--root", "@", "run", "in.scn", "--save", "hard.cfg"}, 1,
                 "--save hard.cfg: is the same file as"},
        NameCase{"the interactive view's --save among the modules",
                 {"--root", "@", "interactive", "in.scn", "--save", "Modules/QRM_Shade.so"}, 1,
                 "is in the installation's Modules/ folder"}),
    caseName<NameCase>);

// A class configuration kept elsewhere, reached from Config/ by a symbolic link (its
// folder too): the file it leads to is an input as much as the link.
TEST(OutputNames, AFileTheInstallationLinksToIsRefused)
{
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    // The class configuration lives in elsewhere/ and is reached through a symbolic link in
    // Config/Vessels/, while the whole Meshes/ folder is a link to meshes/. The outputs then name
    // the real files rather than the links, so only following links out of the installation's
    // folders shows them to be inputs.
    const auto kept = tree.write("elsewhere/QRM_Shade.cfg", "CLASS QRM_Shade\n");
    const auto mesh = tree.write("meshes/qrm-catcher.msh", "MSHX1\n");
    fs::create_directories(tree.path() / "Config" / "Vessels");
    fs::create_symlink(kept, tree.path() / "Config" / "Vessels" / "QRM_Shade.cfg");
    fs::create_directory_symlink(tree.path() / "meshes", tree.path() / "Meshes");
    // --csv targets the linked configuration and --save targets the mesh, both by their real
    // paths. The message is checked in two pieces: the option with the path, and "the run reads".
    for (const auto& [option, file] : {std::pair{"--csv", kept}, std::pair{"--save", mesh}}) {
        const ProgramResult r = runIn(tree.path(), {"--root", tree.path().string(), "run", "in.scn", option, file});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string(option) + " " + file.string() + ": is "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("the run reads"), std::string::npos) << r.output;
    }
    // Both real files keep what they held before either run.
    EXPECT_EQ(readFile(kept), "CLASS QRM_Shade\n");
    EXPECT_EQ(readFile(mesh), "MSHX1\n");
}

// -- Replacing a file keeps what it was: permissions, owner, links; read-only is refused -

struct Replaced {
    // One of the three output options.
    const char* option;
    // Permission bits given in octal, such as 0640.
    unsigned mode;
};

std::string modeName(const testing::TestParamInfo<Replaced>& p)
{
    // Splits the mode into its three octal digits. 0640 is 416, and 416 / 64 = 6, 416 / 8 % 8 = 4
    // and 416 % 8 = 0, so {"--csv", 0640} is named "csv_640".
    return std::string(p.param.option + 2) + "_" + std::to_string(p.param.mode / 64) +
           std::to_string(p.param.mode / 8 % 8) + std::to_string(p.param.mode % 8);
}

class ReplacedFile : public testing::TestWithParam<Replaced> {};

TEST_P(ReplacedFile, KeepsItsPermissions)
{
    const auto [option, mode] = GetParam();
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    const auto file = tree.write("out", "an earlier file\n");
    // fs::permissions sets the bits exactly, without the umask. The assertion confirms them before
    // the run, so any later difference comes from the program.
    fs::permissions(file, static_cast<fs::perms>(mode));
    ASSERT_EQ(modeOf(file), mode);

    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", option, "out"});

    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The contents must have changed, showing the file was written, and the mode must match the
    // one set before the run.
    EXPECT_NE(readFile(file), "an earlier file\n");
    EXPECT_EQ(modeOf(file), mode) << std::oct << modeOf(file);
    EXPECT_EQ(leftovers(tree.path()), std::vector<fs::path>{});
}

// Every mode here lets the owner write. 0755 also carries execute bits and 0604 an other-read bit,
// and these must survive too.
INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFile,
                         testing::Values(Replaced{"--csv", 0600}, Replaced{"--csv", 0640}, Replaced{"--save", 0600},
                                         Replaced{"--save", 0640}, Replaced{"--plot", 0604},
                                         Replaced{"--csv", 0755}, Replaced{"--save", 0660}),
                         modeName);

// New contents inherit no privilege: the set-user-ID and set-group-ID bits go, the rest stay.
TEST(ReplacedFile, KeepsNoSetUserOrGroupIdBit)
{
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    const auto file = tree.write("t.csv", "an earlier file\n");
    // 06754 is 0754 plus the set-user-ID (04000) and set-group-ID (02000) bits; only 0754 may
    // remain after the run.
    ASSERT_EQ(::chmod(file.c_str(), 06754), 0);
    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", "--csv", "t.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(modeOf(file), 0754u) << std::oct << modeOf(file);
}

TEST(ReplacedFile, KeepsItsOwnerAndGroupWhereTheProgramMaySetThem)
{
    // Runs only with an effective user ID of 0. The IDs 4321 and 4322 need no matching user or
    // group, because chown takes raw numbers.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged user may give a file to another user";
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    const auto file = tree.write("t.csv", "an earlier file\n");
    ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    ::chmod(file.c_str(), 0640);

    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", "--csv", "t.csv"});

    ASSERT_EQ(r.exitCode, 0) << r.output;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The file now starts with the CSV header, so it holds new contents while its uid, gid and
    // mode stay as set.
    EXPECT_EQ(readFile(file).rfind("vessel,", 0), 0u);
}

class ReadOnlyFile : public testing::TestWithParam<Replaced> {};

TEST_P(ReadOnlyFile, IsRefusedBeforeTheRunAndLeftIntact)
{
    const auto [option, mode] = GetParam();
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    const auto file = tree.write("out", "an earlier file\n");
    // None of these modes lets the owner write. 0044 even grants group and others read while the
    // owner has nothing.
    fs::permissions(file, static_cast<fs::perms>(mode));

    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", option, "out"});

    // The refusal comes before the run, so the file, its mode and the folder are left with no
    // temporary beside them.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(std::string(option) + " out: is read-only"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(file), "an earlier file\n");
    EXPECT_EQ(modeOf(file), mode);
    EXPECT_EQ(leftovers(tree.path()), std::vector<fs::path>{});
}

// Five modes, each without the owner's write bit.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFile,
                         testing::Values(Replaced{"--csv", 0444}, Replaced{"--save", 0400}, Replaced{"--plot", 0440},
                                         Replaced{"--csv", 0000}, Replaced{"--save", 0044}),
                         modeName);

struct LinkCase {
    const char* what;
    std::string link;          // the output named, a symbolic link
    std::string leadsTo;       // what the link holds; empty: the target's absolute path
    std::string target;        // the file replaced, from the scratch folder
    // When false, the link dangles before the run, and the output creates the file it leads to.
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.what;
}

class LinkedOutput : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedOutput, ReplacesWhatTheLinkLeadsToAndStaysALink)
{
    const LinkCase& c = GetParam();
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    fs::create_directories(tree.path() / "a");
    fs::create_directories(tree.path() / "b");
    const fs::path target = tree.path() / c.target;
    // The existing target gets 0640 so the later check can show its mode survived being replaced
    // through the link.
    if (c.targetExists) {
        tree.write(c.target, "an earlier file\n");
        fs::permissions(target, static_cast<fs::perms>(0640));
    }
    const std::string leadsTo = c.leadsTo.empty() ? target.string() : c.leadsTo;  // empty: absolute
    fs::create_symlink(leadsTo, tree.path() / c.link);
    // The chain case needs a second link: b/middle.csv holds "../b/t.csv", resolved from b/, so it
    // leads back to b/t.csv, while a/chain.csv holds "../b/middle.csv".
    if (c.link == "a/chain.csv")
        fs::create_symlink("../b/t.csv", tree.path() / "b" / "middle.csv");

    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", "--csv", c.link});

    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The named link must still be a symbolic link holding exactly what it held. So the output
    // went to the file it leads to, and the link itself was not replaced.
    EXPECT_TRUE(fs::is_symlink(tree.path() / c.link));
    EXPECT_EQ(fs::read_symlink(tree.path() / c.link), leadsTo);
    EXPECT_EQ(readFile(target).rfind("vessel,", 0), 0u) << target;
    if (c.targetExists) {
        EXPECT_EQ(modeOf(target), 0640u);
    }
    EXPECT_EQ(leftovers(tree.path()), std::vector<fs::path>{});
}

// Five cases: a link beside its target, a link into another folder, an absolute link, a dangling
// link, and a chain of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedOutput,
    testing::Values(LinkCase{"beside", "l.csv", "t.csv", "t.csv", true},
                    LinkCase{"into another folder", "a/l.csv", "../b/t.csv", "b/t.csv", true},
                    LinkCase{"absolute", "l.csv", "", "b/t.csv", true},
                    LinkCase{"to a file not there yet", "a/l.csv", "../b/new.csv", "b/new.csv", false},
                    LinkCase{"a chain of two", "a/chain.csv", "../b/middle.csv", "b/t.csv", true}),
    caseName<LinkCase>);

TEST(LinkedOutput, ALoopOfLinksIsRefused)
{
    testing_support::ScratchTree tree;
    tree.write("in.scn", shadeBurn());
    // a.csv and b.csv lead to each other, so resolving either never reaches a file. The run must
    // exit with 1, name "--csv a.csv: ", and leave both links as they were.
    fs::create_symlink("b.csv", tree.path() / "a.csv");
    fs::create_symlink("a.csv", tree.path() / "b.csv");
    const ProgramResult r = runIn(tree.path(), {"run", "in.scn", "--until", "5", "--csv", "a.csv"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--csv a.csv: "), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_symlink(tree.path() / "a.csv"));
    EXPECT_TRUE(fs::is_symlink(tree.path() / "b.csv"));
}

}  // namespace
