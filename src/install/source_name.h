// The interface source's name as an installation records it for the
// editor: the user's home folder shown as "~".
#pragma once

#include <string>

namespace zu32 {

class Platform;

// `source` with a leading `home` folder replaced by "~" (letter case
// ignored where the platform folds it); with `digit_rule` a directory whose
// name begins with a digit is recorded as its sibling "ui". At most 254
// characters, so that the field keeps its NUL.
std::string RecordedSourceName(const Platform& platform, const std::string& source,
                               const std::string& home, bool digit_rule);

}  // namespace zu32
