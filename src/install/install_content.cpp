#include "install/install_content.h"

#include "config/config_area_layout.h"
#include "install/area_header.h"

namespace zu32 {

uint16_t InstallContent::IntegerSlot(size_t slot) const {
  return LoadU16(image, IntegerSlotOffset(slot));
}

void RecordSections(InstallContent& content) {
  const size_t sizes[] = {content.key_tables.size(), content.publics.size(), content.code.size(), 0};
  size_t start = 0;
  for (size_t entry = 0; entry < 4; ++entry) {
    size_t at = kAreaSectionTableOffset + entry * kAreaSectionEntrySize;
    bool unused = entry == 3;
    // The code section's size is a 16-bit field; the code buffer never
    // holds more.
    StoreU16(content.image, at, static_cast<uint32_t>(sizes[entry]));
    // Starts are 16-bit offsets, widened with zeros.
    StoreU32(content.image, at + 2, unused ? 0 : static_cast<uint16_t>(start));
    start += sizes[entry];
  }
}

}  // namespace zu32
