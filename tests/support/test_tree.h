// Host installation trees for tests: the build tree (real modules and demo data), and
// scratch trees a test fills with its own files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The build tree: Modules/, Config/, Meshes/ as the build laid them out.
inline std::filesystem::path buildTree()
{
    return VESKAR_BUILD_TREE;
}

// The whole of a file, as bytes ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build tree's shade burn scenario (one vessel, ends at 60 s) with its vessel renamed.
inline std::string shadeBurnNamed(const std::string& name)
{
    std::string text = readFile(buildTree() / "Scenarios" / "QRM" / "shade-burn.scn");
    for (std::size_t at = text.find("Shade1"); at != std::string::npos; at = text.find("Shade1", at + name.size()))
        text.replace(at, 6, name);
    return text;
}

// A fresh, empty folder below the system's temporary folder, removed on destruction.
class ScratchTree {
public:
    ScratchTree();
    ~ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // Writes `text` to `relative` (folders created).
    std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) const;
    // Copies a file of the build tree into the same place here.
    void copyFromBuild(const std::filesystem::path& relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
