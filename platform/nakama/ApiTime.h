// Times as the game server's API writes them: RFC 3339 text, read as Unix seconds.
#pragma once

#include <cstdint>
#include <string>

namespace nakama {

// "2024-05-01T12:30:00Z", a fraction and an offset allowed; 0 when the text is not such a time.
int64_t UnixSecondsOf(const std::string& rfc3339);

}  // namespace nakama
