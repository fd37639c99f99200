#include "install/install_content.h"

#include "config/config_area.h"
#include "driver/compilation.h"
#include "output/mac_file.h"

namespace zu32 {

// The image's header already describes these sections: the end of the
// compile filled it before any output is written.
InstallContent GatherInstallContent(Compilation& compilation) {
  InstallContent content{compilation.config_area};
  content.configuration_present = compilation.config_section.present();
  content.key_tables = KeyTableSection(compilation.keys.area().bytes());
  content.publics = compilation.symbols.publics_block();
  content.code = compilation.code_buffer.bytes();
  return content;
}

}  // namespace zu32
