// Small pieces the features' replies share: dates as the client shows them, a list
// reply cut to one line, the text for a change the store refused, and the clock.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "net/CommaText.h"

namespace zavuv::server {

// Seconds since 1970 (the dates the store keeps).
std::int64_t UnixNow();
// "2026/12/11", or with the time "2026/12/11 17:30:00", in local time.
std::string DateText(std::int64_t unixTime, bool withTime);
// COMMAND:rows as comma text, with as many rows from the front as fit into one line.
std::string RowsLine(std::string_view command, net::StringList rows);
// What a user is told when a change could not be stored: the database cannot grow
// (a full disk, or db_max_size), it cannot be reached (try later), or another failure
// of the store.
std::string NotStored(const std::exception& e, std::string_view consequence);

}  // namespace zavuv::server
