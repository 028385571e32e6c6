#include "pkg_core/src/utils/bounded_json.h"

#include <string>

namespace BoundedJson {

DepthError::DepthError(int maxDepth)
    : std::runtime_error("JSON nested more than " + std::to_string(maxDepth) + " levels deep") {}

nlohmann::json parse(std::string_view text, int maxDepth) {
    // The decoder walks the text without recursion; the callback stops it
    // before a container deeper than the bound is built.
    const nlohmann::json::parser_callback_t bound = [maxDepth](int depth, nlohmann::json::parse_event_t event,
                                                               nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw DepthError(maxDepth);
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), bound);
}

} // namespace BoundedJson
