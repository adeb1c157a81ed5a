// A vessel class configuration (Config/Vessels/<ClassName>.cfg): `Key = Value` lines with
// case-insensitive keys given once each, ';' comments, and an optional BEGIN_DOCKLIST ...
// END_DOCKLIST block for classes without a module.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/vector.h"

namespace sim {

struct DockLine {
    VECTOR3 pos;  // vessel frame [m]
    VECTOR3 dir;  // approach direction: finite, not zero
    VECTOR3 rot;  // rotation reference: finite, not zero, not parallel to dir
};

struct ClassConfig {
    std::filesystem::path file;
    std::vector<DockLine> docks;

    // The key's trimmed value; keys are compared without regard to case.
    std::optional<std::string> text(const std::string& key) const;
    // The line the key is given on (from 1); 0 when it is not given.
    int line(const std::string& key) const;
    // Every key given, as spelled, in the order of their lower-case spelling.
    std::vector<std::string> keys() const;
    // The key's value as a number, or as `n` numbers. Throws InputError naming the line
    // when the value is present but malformed.
    std::optional<double> number(const std::string& key) const;
    std::optional<VECTOR3> vector(const std::string& key) const;

    std::string className() const;            // ClassName, or the file's stem
    std::optional<std::string> module() const;  // Module, if given

    // While reading: adds a key and its value, given on line `lineNo`; then, once every
    // key is added, sorts them for look-up and throws InputError for the first line (in the
    // file's order) whose key an earlier line gave.
    void add(std::string_view key, std::string_view value, int lineNo);
    void index();

private:
    // Keys and values are held in one string, each entry 16 bytes, so that a file of a
    // million short keys takes a small multiple of its size.
    struct Entry {
        std::uint32_t key;       // where the key starts in text_
        std::uint32_t value;     // where the value starts; the key ends there
        std::uint32_t valueEnd;
        int line;
    };
    std::string_view keyOf(const Entry& e) const { return std::string_view(text_).substr(e.key, e.value - e.key); }
    std::string_view valueOf(const Entry& e) const
    {
        return std::string_view(text_).substr(e.value, e.valueEnd - e.value);
    }
    const Entry* find(std::string_view key) const;

    std::string text_;
    std::vector<Entry> entries_;  // by key once indexed
};

// Reads a configuration file. Throws InputError naming the line on an unreadable file, a
// malformed line, a key given twice, a Mass, Size, MaxFuel, Inertia or CameraOffset out of
// its range, or a dock line that makes no port (see vessel_geometry.h): a position beyond
// 1e10 m, an axis that is zero, not finite or parallel to the other.
ClassConfig readClassConfig(const std::filesystem::path& file);
// The same from a stream; `file` names it in errors and becomes the configuration's file.
ClassConfig readClassConfig(std::istream& in, const std::filesystem::path& file);

// Finds the configuration of `className` under `root`: Config/Vessels/<ClassName>.cfg,
// else Config/<ClassName>.cfg. Throws InputError when neither exists.
std::filesystem::path findClassConfig(const std::filesystem::path& root, const std::string& className);

}  // namespace sim
