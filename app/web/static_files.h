// The page's files, served from the installation's Web/ folder and from nowhere else: a
// request's path is taken only when each of its parts is a plain name (no "..", no empty
// part, no backslash), and the file found, links followed, must still lie in that folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app::web {

// JSON as the server sends it (the interface's answers and the page's .json files): with its
// charset, a type the HTTP library leaves uncompressed (static_files.cpp says why).
inline constexpr const char* kJsonType = "application/json; charset=utf-8";

struct WebFile {
    std::filesystem::path path;
    std::string contentType;
};

// The file for `relative` ("index.html", "js/app.js") below `folder`; nothing when the
// path is not one a page may ask for, is not there, or is of a type not served.
std::optional<WebFile> webFile(const std::filesystem::path& folder, const std::string& relative);

// The folder of the page's files in an installation.
std::filesystem::path webFolder(const std::filesystem::path& root);

}  // namespace app::web
