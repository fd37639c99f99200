// Installing a compiled user interface and its configuration into the
// editor's executable, with the separate files as the fall-back.
#pragma once

namespace zu32 {

class Compilation;
struct InstallContent;

// The output step of -b and -s: burns the content in unless -s asked for
// the separate files, offers those when the burn-in fails, and writes them
// as well when the configured GuiStartupFlags ask for them. Reports "Error
// burning in configuration" when nothing was installed.
void Install(Compilation& compilation, InstallContent& content);

// The burn-in proper: changes the executable's configuration area and
// appends the interface, through a work file that replaces the executable
// once complete. Returns success; failures leave the executable unchanged.
bool BurnIntoExecutable(Compilation& compilation, InstallContent& content);

}  // namespace zu32
