/*
 * Checks that bytes hold a compiled macro file whose header agrees both with itself and with the
 * file's length, and says in one line what is wrong when it does not. The checks run in order from
 * the start of the file: length, signature, version, kind, text sizes, then each section's end,
 * and the first that fails gives the answer.
 */
#include "output/mac_file_check.h"

#include <algorithm>
#include <string>

#include "output/debug_info_listing.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

// Little-endian and unchecked: MacFileFault reads the header only after finding the file at least
// kMacHeaderSize bytes long.
uint32_t Word(std::span<const uint8_t> bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

uint32_t Long(std::span<const uint8_t> bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// Any origin other than the plain file kind counts here, so every image with the full signature
// and version passes without further checks.
bool BeginsWithConfigImage(std::span<const uint8_t> file) {
  return file.size() >= kConfigAreaSize &&
         std::equal(kMacSignature.begin(), kMacSignature.end(), file.begin()) &&
         file[kConfigOriginOffset] != kMacFileKind;
}

struct Section {
  const char* name;
  size_t header_offset;
};

constexpr Section kSections[] = {
    {"key tables", kMacKeyTableSectionOffset},
    {"publics", kMacPublicsSectionOffset},
    {"code", kMacCodeSectionOffset},
};

}  // namespace

std::string MacFileFault(std::span<const uint8_t> file) {
  if (BeginsWithConfigImage(file) || IsDebugInfo(file)) return {};
  if (file.size() < kMacHeaderSize) {
    return std::to_string(file.size()) + " bytes, shorter than the " +
           std::to_string(kMacHeaderSize) + "-byte header of a compiled macro file";
  }
  constexpr size_t kSignatureSize = kConfigSignature.size();
  // The signature and the version are compared separately, so a file with the right signature but
  // another version is reported by its version number.
  if (!std::equal(kMacSignature.begin(), kMacSignature.begin() + kSignatureSize, file.begin())) {
    return "no compiled macro file signature at the start";
  }
  if (!std::equal(kMacSignature.begin() + kSignatureSize, kMacSignature.end(),
                  file.begin() + kSignatureSize)) {
    return "version " + std::to_string(Word(file, kSignatureSize)) + ", not " +
           std::to_string(kConfigVersion);
  }
  if (file[kConfigOriginOffset] != kMacFileKind) {
    return "kind " + std::to_string(file[kConfigOriginOffset]) + ", not a compiled macro file";
  }
  size_t text_bytes = Word(file, kMacTextBytesOffset);
  if (Long(file, kMacHeaderTextSizeOffset) > text_bytes) {
    return "a header text of " + std::to_string(Long(file, kMacHeaderTextSizeOffset)) +
           " bytes, more than the " + std::to_string(text_bytes) + " bytes of texts";
  }
  // 64-bit sums: a start near 4 GiB must not wrap round to a small end.
  uint64_t sections = kMacHeaderSize + text_bytes;
  // Every start counts from the end of the texts, so each section is measured from the same base.
  // With 20 text bytes and a code section of size 300 at start 100, the code ends at 50 + 20 + 100
  // + 300 = 470, past a file of 400 bytes. A start written as -2 reads here as 0xfffffffe and so
  // ends beyond any file.
  for (const Section& section : kSections) {
    uint64_t end = sections + Long(file, section.header_offset + 2) +
                   Word(file, section.header_offset);
    if (end > file.size()) {
      return std::string("the ") + section.name + " section ends at " + std::to_string(end) +
             ", beyond the file's " + std::to_string(file.size()) + " bytes";
    }
  }
  return {};
}

}  // namespace zu32
