#include "install/install_content.h"

#include "config/config_area.h"
#include "driver/compilation.h"
#include "keys/key_table.h"

namespace zu32 {

InstallContent GatherInstallContent(Compilation& compilation) {
  InstallContent content{compilation.config_area};
  content.configuration_present = compilation.config_section.present();
  // An area holding only its empty global table binds no key.
  std::span<const uint8_t> key_tables = compilation.keys.area().bytes();
  if (key_tables.size() > KeyTableArea::kEmptySize) content.key_tables = key_tables;
  content.publics = compilation.symbols.publics_block();
  content.code = compilation.code_buffer.bytes();

  InterfaceLayout layout;
  layout.entry_points = compilation.symbols.EntryPoints();
  layout.key_tables_size = static_cast<uint16_t>(content.key_tables.size());
  layout.publics_size = static_cast<uint16_t>(content.publics.size());
  layout.code_size = static_cast<uint16_t>(content.code.size());
  layout.prompt_keys_offset = compilation.keys.prompt_keys_offset();
  layout.key_assignments_offset = compilation.help.key_assignments_text();
  compilation.config_area.SetInterfaceLayout(layout);
  return content;
}

}  // namespace zu32
