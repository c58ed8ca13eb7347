// Protocol: the pages, form fields, markers and limits the game's web requests use.
#pragma once

#include <cstddef>
#include <string_view>

namespace server {

// Replies carry their useful text between these markers; an error reply is a line feed and a message.
inline constexpr std::string_view startMarker = "<!--START-->";
inline constexpr std::string_view endMarker = "<!--END-->";

inline constexpr std::string_view accountPage = "MantoAccount.php";
inline constexpr std::string_view scorePage = "Zarn.php";

inline constexpr std::string_view hashField = "hash";
inline constexpr std::string_view actionField = "serverAction";

inline constexpr std::string_view emailField = "Manto_Account::email";
inline constexpr std::string_view nickField = "Manto_Account::nick";
inline constexpr std::string_view passwdField = "Manto_Account::passwd";
inline constexpr std::string_view birthDateField = "Manto_Account::birth_date";

inline constexpr std::string_view userIdField = "Zarn_MOB_Score::user_id";
inline constexpr std::string_view mapIdField = "Zarn_MOB_Score::map_id";
inline constexpr std::string_view valueField = "Zarn_MOB_Score::value";
inline constexpr std::string_view getField = "get";

// Sections are named 1 to 72 (nine maps, two directions, four sections each).
inline constexpr int firstMapId = 1;
inline constexpr int lastMapId = 72;
// A score is a race time in milliseconds; nothing real takes a day.
inline constexpr int maxScore = 24 * 60 * 60 * 1000;
// The score table shows ten rows.
inline constexpr int tableRows = 10;

// Field limits in bytes: far above anything the game sends, far below what would hurt the store.
inline constexpr std::size_t maxEmailBytes = 254;
inline constexpr std::size_t maxNickBytes = 32;
inline constexpr std::size_t maxPasswordBytes = 256;
inline constexpr std::size_t maxFieldBytes = 1024; ///< any other field
// Bodies above this are refused before parsing (the HTTP library itself refuses url-encoded forms
// above 8 KB); a game request is a few hundred bytes.
inline constexpr std::size_t maxBodyBytes = 64 * 1024;

} // namespace server
