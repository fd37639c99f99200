// The separate files the editor loads at start-up instead of what is burned
// into it: the interface file and the settings file. The interface block
// written here is also what the burn-in appends to the executable.
#pragma once

#include <cstddef>

namespace zu32 {

class Compilation;
struct InstallContent;

enum class SeparateFile { kInterface, kSettings };

inline constexpr char kInterfaceFileName[] = "olmui.dat";
inline constexpr char kSettingsFileName[] = "olmcfg.dat";

// Writes the file into the directory of EditorName, replacing an existing
// one only once the new one is complete. Returns success.
bool WriteSeparateFile(Compilation& compilation, InstallContent& content, SeparateFile kind);

// Records the source name in the image, then writes the image's header and
// the three sections. Returns the bytes written, or 0 after a failed write.
size_t WriteInterfaceBlock(Compilation& compilation, InstallContent& content, int slot);

// The whole image, marked as a settings file. Returns success.
bool WriteSettingsImage(Compilation& compilation, InstallContent& content, int slot);

}  // namespace zu32
