// The file names of a run, all derived from the source name: absolute, with
// default or forced extensions, and spelt as the directory lists them.
#pragma once

#include <string>
#include <string_view>

namespace zu32 {

class Compilation;
class Platform;

// Names and buffers hold at most this many characters.
constexpr size_t kMaxFileNameLength = 254;

// Removes every double quote in place; returns `name`.
std::string& StripQuotes(std::string& name);

// Where the last component of `path` starts: after the last separator, or
// after a drive's ":" on hosts with drive letters.
size_t FileNameStart(const Platform& platform, std::string_view path);

// True when the last component of `path` holds a ".".
bool HasExtension(const Platform& platform, std::string_view path);

// Rewrites `name` in place: an empty name becomes `base`; the name is made
// absolute; a directory receives the base's file name; the extension is
// replaced when `force` is set or the name has none; and the file name is
// taken as the directory lists it. Returns `name` without quotes.
std::string& DefaultFileName(Compilation& compilation, bool force, std::string_view extension,
                             std::string base, std::string& name);

// The editor executable: always ".exe", the editor base name by default.
void DefaultEditorName(Compilation& compilation);

}  // namespace zu32
