/*
 * Turns one named leaderboard request into one JSON reply. Control enters at handle(), which picks
 * a function by name, compares the checksum with the raw bytes and only then parses them. The
 * chosen function reads its members, refuses bad values with an error code, calls the store and
 * wraps the result in the reply envelope. These functions keep no state of their own: the store,
 * the parsed request and the time are passed in. Every refusal is an ordinary reply with an empty
 * data object.
 */
#include "server/LeaderboardService.h"

#include <openssl/crypto.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "protocol/LeaderboardWire.h"

namespace wire = leaderboard_wire;

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A missing member and one of the wrong type both give nullopt. IsInt() holds only for integers
// that fit 32 bits, so 2147483648, 1.5 and "7" are refused, not converted. The value must be an
// object, which handle() checks before any operation runs.
std::optional<int> intMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsInt()) {
        return std::nullopt;
    }
    return found->value.GetInt();
}

std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return std::nullopt;
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

void writeString(JsonWriter& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

/// The reply envelope; `data` writes the members of "data".
template <typename Data>
LeaderboardService::Reply envelope(int errCode, Data data) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key(wire::ERR_CODE);
    writer.Int(errCode);
    writer.Key(wire::DATA);
    writer.StartObject();
    // The callback runs while the inner object is open, so it must write complete key and value
    // pairs and close whatever it opens. Writing nothing leaves an empty object.
    data(writer);
    writer.EndObject();
    writer.EndObject();
    return {errCode, std::string(buffer.GetString(), buffer.GetSize())};
}

// Also serves for success without data: submitScore() passes ERR_OK.
LeaderboardService::Reply failure(int errCode) {
    return envelope(errCode, [](JsonWriter&) {});
}

// Everything but UnknownPlayer becomes ERR_STORAGE, even Ok, so callers must rule out Ok first.
LeaderboardService::Reply storeFailure(StoreResult result) {
    return failure(result == StoreResult::UnknownPlayer ? ERR_UNKNOWN_PLAYER : ERR_STORAGE);
}

// The lengths are compared first because CRYPTO_memcmp reads expected.size() bytes from both
// sides. Its running time does not depend on where the bytes differ, unlike that of an ordinary
// comparison.
bool checksumMatches(const std::string& expected, std::string_view claimed) {
    return claimed.size() == expected.size() &&
           CRYPTO_memcmp(expected.data(), claimed.data(), expected.size()) == 0;
}

bool isKnownBoard(int board) {
    return board == BOARD_FREE_MODE || board == BOARD_EXPERIENCE;
}

// The next code point of UTF-8 `text` at `i`, advancing `i`; false when the bytes there are no
// well-formed UTF-8 (cut short, overlong, past U+10FFFF, or a surrogate).
bool nextCodePoint(std::string_view text, size_t& i, uint32_t& point) {
    // The caller must ensure i < text.size(). Without the unsigned cast, bytes from 0x80 up could
    // be negative and pass for ASCII.
    const auto byte = static_cast<unsigned char>(text[i++]);
    const int extra = byte < 0x80   ? 0
                      : byte < 0xC2 ? -1
                      : byte < 0xE0 ? 1
                      : byte < 0xF0 ? 2
                      : byte < 0xF5 ? 3
                                    : -1;
    // i is already past the lead byte and at most text.size(), so the subtraction cannot wrap.
    if (extra < 0 || text.size() - i < size_t(extra)) {
        return false;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. For E2 82 AC the point goes from 0x2 to 0x82 to 0x20AC.
    point = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i++]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        point = (point << 6) | (next & 0x3F);
    }
    // The smallest point that needs each length, indexed by extra. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    static constexpr uint32_t LEAST[] = {0, 0x80, 0x800, 0x10000};
    return point >= LEAST[extra] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
}

LeaderboardService::Reply regPlayer(LeaderboardStore& store, const rapidjson::Value& request,
                                    int64_t now) {
    auto appId = intMember(request, wire::APP_ID);
    auto name = stringMember(request, wire::PLAYER_NAME);
    auto platform = intMember(request, wire::PLATFORM_CODE);
    if (!appId || !name || !platform) {
        return failure(ERR_BAD_MEMBER);
    }
    if (!LeaderboardService::isAcceptableName(*name)) {
        return failure(ERR_BAD_NAME);
    }
    // Id 0 is the store's sign of failure and must not reach the client as a player id.
    int id = store.registerPlayer({*name, *appId, *platform, now});
    if (id == 0) {
        return failure(ERR_STORAGE);
    }
    return envelope(ERR_OK, [id](JsonWriter& writer) {
        writer.Key(wire::PLAYER_ID);
        writer.Int(id);
    });
}

LeaderboardService::Reply submitScore(LeaderboardStore& store, const rapidjson::Value& request,
                                      int64_t now) {
    auto board = intMember(request, wire::LB_ID);
    auto player = intMember(request, wire::PLAYER_ID);
    auto name = stringMember(request, wire::PLAYER_NAME);
    auto score = intMember(request, wire::SCORE);
    auto level = intMember(request, wire::PLAYER_LEVEL);
    if (!board || !player || !name || !score || !level) {
        return failure(ERR_BAD_MEMBER);
    }
    // The order of the checks decides which code is reported when several values are bad: an
    // unknown board with a negative score gives ERR_UNKNOWN_BOARD.
    if (!isKnownBoard(*board)) {
        return failure(ERR_UNKNOWN_BOARD);
    }
    if (!LeaderboardService::isAcceptableName(*name)) {
        return failure(ERR_BAD_NAME);
    }
    if (*score < 0 || *level < 0) {
        return failure(ERR_BAD_SCORE);
    }
    // Answered here without a call to the store.
    if (*player <= 0) {
        return failure(ERR_UNKNOWN_PLAYER);
    }
    StoreResult result = store.submitScore({*board, *player, *name, *level, *score, now});
    return result == StoreResult::Ok ? failure(ERR_OK) : storeFailure(result);
}

LeaderboardService::Reply queryScore(LeaderboardStore& store, const rapidjson::Value& request,
                                     int64_t now) {
    auto board = intMember(request, wire::LB_ID);
    auto period = intMember(request, wire::LB_TYPE);
    auto player = intMember(request, wire::PLAYER_ID);
    auto start = intMember(request, wire::START_RANK);
    auto end = intMember(request, wire::END_RANK);
    if (!board || !period || !player || !start || !end) {
        return failure(ERR_BAD_MEMBER);
    }
    if (!isKnownBoard(*board)) {
        return failure(ERR_UNKNOWN_BOARD);
    }
    if (*period != PERIOD_ALL_TIME && *period != PERIOD_LAST_DAY) {
        return failure(ERR_UNKNOWN_PERIOD);
    }
    // Past this check the span holds at least one rank.
    if (*start < 1 || *start > *end) {
        return failure(ERR_BAD_RANKS);
    }
    if (*player <= 0) {
        return failure(ERR_UNKNOWN_PLAYER);
    }
    // A longer span is cut, not refused: the asker gets the first page of what it wanted.
    int last = static_cast<int>(
        std::min<int64_t>(*end, int64_t{*start} + LeaderboardService::MAX_PAGE_SPAN - 1));
    // For ranks 50 to 1000, last is 149. The sum is 64-bit because a start near the int limit
    // would overflow, and the minimum never exceeds end, so it fits an int again.
    RankPage page;
    StoreResult result = store.queryPage({*board, *period, *player, *start, last, now}, page);
    if (result != StoreResult::Ok) {
        return storeFailure(result);
    }
    // Capturing page by reference is sound because envelope() calls the lambda before it returns.
    return envelope(ERR_OK, [&page](JsonWriter& writer) {
        writer.Key(wire::YOUR_RANK);
        writer.Int(page.yourRank);
        writer.Key(wire::TOTAL_NUM);
        writer.Int(page.total);
        writer.Key(wire::SCORE_ITEMS);
        writer.StartArray();
        // Rows go out in the order the store gave them; nothing is sorted here.
        for (const RankRow& row : page.rows) {
            writer.StartObject();
            writer.Key(wire::RANK_NO);
            writer.Int(row.rank);
            writer.Key(wire::SCORE);
            writer.Int(row.score);
            writer.Key(wire::PLAYER_ID);
            writer.Int(row.playerId);
            writer.Key(wire::PLAYER_NAME);
            writeString(writer, row.name);
            writer.Key(wire::PLAYER_LEVEL);
            writer.Int(row.level);
            writer.EndObject();
        }
        writer.EndArray();
    });
}

using Operation = LeaderboardService::Reply (*)(LeaderboardStore&, const rapidjson::Value&,
                                                int64_t);

// The operation the game names, or null when there is none of that name.
Operation operationNamed(std::string_view name) {
    return name == wire::REG_PLAYER     ? regPlayer
           : name == wire::SUBMIT_SCORE ? submitScore
           : name == wire::QUERY_SCORE  ? queryScore
                                        : nullptr;
}

}  // namespace

// The store is held by reference and must outlive the service. The clock must be callable, since
// handle() calls it without a test.
LeaderboardService::LeaderboardService(LeaderboardStore& store, std::string prefix, Clock clock)
    : store_(store), prefix_(std::move(prefix)), clock_(std::move(clock)) {}

int64_t LeaderboardService::systemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool LeaderboardService::isAcceptableName(std::string_view name) {
    // The limit counts bytes, not characters: 64 bytes hold 64 ASCII letters but only 16 four-byte
    // characters.
    if (name.empty() || name.size() > MAX_NAME_BYTES) {
        return false;
    }
    // No step in the loop head: nextCodePoint() moves i past each character.
    for (size_t i = 0; i < name.size();) {
        uint32_t point = 0;
        // The parser checks the bytes it is given, but not what an escape stands for: "\udc00"
        // alone came out as the three bytes of a lone surrogate, which no UTF-8 reader takes
        // (PostgreSQL refused it as a storage failure, SQLite stored it).
        if (!nextCodePoint(name, i, point)) {
            return false;
        }
        // Tests the decoded point, not bytes: C2 85 is the control U+0085 and is refused, while C3
        // 85 is the letter U+00C5 and passes.
        if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) {
            return false;  // C0, DEL and C1 controls would garble every board they show on
        }
    }
    return true;
}

// Uses the same lookup as handle(), so the two cannot disagree.
bool LeaderboardService::isOperation(std::string_view name) {
    return operationNamed(name) != nullptr;
}

LeaderboardService::Reply LeaderboardService::handle(std::string_view name, std::string_view body,
                                                     std::string_view checksum) {
    Operation operation = operationNamed(name);
    if (!operation) {
        return failure(ERR_UNKNOWN_OPERATION);
    }
    // Computed over the body exactly as received and before parsing, so a body with a wrong
    // checksum never reaches the parser.
    if (!checksumMatches(wire::checksum(prefix_, body.data(), body.size()), checksum)) {
        return failure(ERR_BAD_CHECKSUM);
    }
    // Iterative parsing: no nesting depth can exhaust the stack; invalid UTF-8 is refused.
    rapidjson::Document request;
    constexpr unsigned FLAGS =
        rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    // The parser takes a zero byte for the end of the text: what follows it would pass unread.
    if (body.find('\0') != std::string_view::npos ||
        request.Parse<FLAGS>(body.data(), body.size()).HasParseError() || !request.IsObject()) {
        // An empty body or text after the object is a parse error. A valid array or number is
        // refused too, as the member lookups need an object.
        return failure(ERR_BAD_JSON);
    }
    // The clock is read once per request, and only after the request has parsed.
    return operation(store_, request, clock_());
}
