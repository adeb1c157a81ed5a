#include "app/web/static_files.h"

#include <map>

namespace app::web {

namespace {

// The scripts and JSON with types the HTTP library does not compress (it compresses text/*
// and the bare types with brotli at its slowest setting when the browser accepts it:
// seconds for the 3D library, for nothing on a loopback connection).
const std::map<std::string, std::string> kTypes{
    {".html", "text/html; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
    {".js", "application/javascript; charset=utf-8"}, {".json", kJsonType},
    {".svg", "image/svg+xml"}, {".png", "image/png"}};

bool plainName(const std::string& part)
{
    return !part.empty() && part != "." && part != ".." && part.find('\\') == std::string::npos &&
           part.find('\0') == std::string::npos;
}

bool plainPath(const std::string& relative)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        if (!plainName(relative.substr(start, slash - start)))
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// Whether `path` is `folder` or lies below it (both canonical).
bool within(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

}  // namespace

std::filesystem::path webFolder(const std::filesystem::path& root)
{
    return root / "Web";
}

std::optional<WebFile> webFile(const std::filesystem::path& folder, const std::string& relative)
{
    if (!plainPath(relative))
        return std::nullopt;
    const auto type = kTypes.find(std::filesystem::path(relative).extension().string());
    if (type == kTypes.end())
        return std::nullopt;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(folder, ec);
    if (ec)
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::canonical(base / relative, ec);
    if (ec || !within(file, base) || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return WebFile{file, type->second};
}

}  // namespace app::web
