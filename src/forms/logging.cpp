#include "forms/logging.h"

namespace forms {

Q_LOGGING_CATEGORY(lcGarbivolta, "garbivolta", QtInfoMsg)

} // namespace forms
