#include "install/install_content.h"

#include "config/config_area.h"
#include "driver/compilation.h"

namespace zu32 {

InstallContent GatherInstallContent(Compilation& compilation) {
  InstallContent content{compilation.config_area};
  content.configuration_present = compilation.config_section.present();
  content.publics = compilation.symbols.publics_block();
  content.code = compilation.code_buffer.bytes();

  InterfaceLayout layout;
  layout.entry_points = compilation.symbols.EntryPoints();
  layout.key_tables_size = static_cast<uint16_t>(content.key_tables.size());
  layout.publics_size = static_cast<uint16_t>(content.publics.size());
  layout.code_size = static_cast<uint16_t>(content.code.size());
  compilation.config_area.SetInterfaceLayout(layout);
  return content;
}

}  // namespace zu32
